import QtQml

// Which data types the host syncs, and the request to sync passwords now.
QtObject {
    id: sync

    readonly property Timer passwordsTimer: Timer {
        interval: 1000
        repeat: false
        onTriggered: sync.passwords()
    }

    // Only the types to change; the host takes the text of {"sync": syncObj} with its members in
    // the order they were set.
    function setState(syncObj) {
        SettingsApi.send("SyncSetupSetDatatypes", [JSON.stringify({ "sync": syncObj })],
                         () => console.log("Sync settings updated"))
    }

    function setPasswordsState(enabled) {
        setState({ "passwords": enabled })
        if (enabled)
            passwordsWithDelay()
    }

    function passwords() {
        SettingsApi.commonFunction(SettingsApi.keys.settings.function.syncPasswords, [])
    }

    // Requests within one second give one sync: a running timer is not restarted.
    function passwordsWithDelay() {
        if (!passwordsTimer.running)
            passwordsTimer.start()
    }
}
