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

    // The first account is the profile's. Its e-mail address is what the user types to confirm a
    // deletion, so only a text is taken for it: a reply that is no list (a null or none at all
    // included), or whose first account is of another shape, is refused whole and changes
    // nothing, as an empty list does.
    function profileInfoData(accounts) {
        if (!Array.isArray(accounts)) {
            ReplyShape.reportRefused("Stored-account list", "not a list")
            return
        }
        if (accounts.length === 0)
            return
        const account = accounts[0]
        if (!ReplyShape.fits(account, { "email": "text", "isVerified": "boolean" })) {
            ReplyShape.reportRefused("Stored-account list", "its first account is of the wrong shape")
            return
        }
        profile.isEmailVerified = account.isVerified
        profile.email = account.email
    }

    onIsLoggedInChanged: {
        if (!isLoggedIn)
            Api.navigation.closeProfileRelatedDialogs()
    }

    Component.onCompleted: requestSignInData()
}
