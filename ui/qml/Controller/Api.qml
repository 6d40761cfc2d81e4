pragma Singleton
import QtQml

// One instance of every controller for the whole user interface.
QtObject {
    id: api

    readonly property PasscodeApi passcode: PasscodeApi {}
    readonly property SyncApi sync: SyncApi {}
    readonly property ProfileApi profile: ProfileApi {}
    readonly property NotificationApi notification: NotificationApi {}
    readonly property EncryptionApi encryption: EncryptionApi {
        profile: api.profile
    }
    readonly property NavigationApi navigation: NavigationApi {
        encryptionApi: api.encryption
    }

    // Runs once the event loop turns: controllers that ask the host for state start here.
    function init() {
        passcode.init()
    }

    Component.onCompleted: CmdRouter.eventLoopStarted.connect(api.init)
}
