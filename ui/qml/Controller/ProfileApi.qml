import QtQml

// The profile's sign-in state as the host reports it: asked for once, then pushed by the host
// with "sync-status-changed" whenever sign-in changes.
QtObject {
    id: profile

    property bool isLoggedIn: false
    property bool isEmailVerified: false
    property string email: ""

    readonly property Listener statusListener: Listener {
        eventName: "sync-status-changed"
        eventCallback: status => profile.signInData(status)
    }

    function requestSignInData() {
        SettingsApi.send("SyncSetupGetSyncStatus", [], data => profile.signInData(data))
    }

    // A missing status keeps the sign-in state; a signed-in profile still fetches its account.
    function signInData(data) {
        if (data)
            profile.isLoggedIn = data.signedIn === true
        if (profile.isLoggedIn)
            SettingsApi.send("SyncSetupGetStoredAccounts", [], accounts => profile.profileInfoData(accounts))
        else
            profile.email = ""
    }

    function profileInfoData(accounts) {
        if (!accounts || accounts.length === 0)
            return
        profile.isEmailVerified = accounts[0].isVerified === true
        profile.email = String(accounts[0].email ?? "")
    }

    onIsLoggedInChanged: {
        if (!isLoggedIn)
            Api.navigation.closeProfileRelatedDialogs()
    }

    Component.onCompleted: requestSignInData()
}
