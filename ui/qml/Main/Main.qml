import QtQuick
import Controller 1.0
import Window 1.0

// The root object. The settings window and the passcode controller are made on the host's first
// request for each and then kept: closing the window only hides it.
Item {
    id: root

    Loader {
        id: settingsWindowLoader
        objectName: "settingsWindowLoader"
        active: false
        sourceComponent: Component {
            SettingsWindow {}
        }
    }

    Loader {
        id: passcodeLoader
        objectName: "passcodeControllerLoader"
        active: false
        sourceComponent: Component {
            PasscodeBrowserLockerController {}
        }
    }

    Connections {
        target: CmdRouter
        function onLoadSettings() {
            settingsWindowLoader.active = true
        }
        function onLoadPasscode() {
            passcodeLoader.active = true
        }
    }

    // Every controller exists from the start, so no host command finds its handler missing.
    Component.onCompleted: {
        Api.notification
        SettingsApi.callbackStorage
    }
}
