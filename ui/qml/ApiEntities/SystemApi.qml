import QtQml
import Controller 1.0

// Background running, hardware acceleration (which needs a restart) and the system's proxy settings.
QtObject {
    id: system

    readonly property BoolPref backgroundModePref: BoolPref {
        key: "background_mode.enabled"
    }
    readonly property BoolPref accelerationModePref: BoolPref {
        key: "hardware_acceleration_mode.enabled"
        onIsInitializedChanged: if (isInitialized) system.enabledAtStartup = currentValue
    }
    // Taken once, from the host's first answer.
    property var enabledAtStartup: undefined
    readonly property bool showRestartButton: enabledAtStartup !== undefined
                                              && accelerationModePref.currentValue !== enabledAtStartup
    readonly property bool showAccelerationRestartButton: showRestartButton

    function openProxySettings() {
        SettingsApi.send("showProxySettings")
    }
}
