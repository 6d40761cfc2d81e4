import QtQml
import Controller 1.0

// What several pages share: whether rows for Windows exist, and the browser's restart.
QtObject {
    readonly property bool isWindows: Qt.platform.os === "windows"

    function restartApp() {
        SettingsApi.send("restart")
    }
}
