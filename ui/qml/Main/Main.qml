import QtQuick
import Controller 1.0
import Window 1.0

// The root object: holds the settings window, created on the host's first show request and kept
// (closing only hides it).
Item {
    id: root

    Loader {
        id: settingsWindowLoader
        active: false
        sourceComponent: Component {
            SettingsWindow {}
        }
    }

    Connections {
        target: CmdRouter
        function onLoadSettings() {
            settingsWindowLoader.active = true
        }
    }

    // Every controller exists from the start, so no host command finds its handler missing.
    Component.onCompleted: {
        Api.notification
        SettingsApi.callbackStorage
    }
}
