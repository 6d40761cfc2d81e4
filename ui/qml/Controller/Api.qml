pragma Singleton
import QtQml

// One instance of every controller for the whole user interface. The passcode, sync, profile and
// encryption controllers join here as their pages arrive.
QtObject {
    id: api

    readonly property NotificationApi notification: NotificationApi {}
    readonly property NavigationApi navigation: NavigationApi {}

    // Runs once the event loop turns: controllers that ask the host for state start here.
    function init() {
    }

    Component.onCompleted: CmdRouter.eventLoopStarted.connect(api.init)
}
