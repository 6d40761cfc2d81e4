import QtQml

// The passcode controller as far as the settings window needs it: the host's lock state and the
// lock areas it covers. Requests, input locking and the reset flow come with the passcode pages.
QtObject {
    id: passcode

    property bool isLocked: false
    readonly property bool isAppAreaLocked: appLockArea.currentValue && isLocked
    readonly property bool isProfileAreaLocked: profileLockArea.currentValue && isLocked

    readonly property BoolPref appLockArea: BoolPref {
        key: "kurno.passcode.app_lock_area"
        enabled: false
    }
    readonly property BoolPref profileLockArea: BoolPref {
        key: "kurno.passcode.profile_lock_area"
        enabled: false
    }

    // On the first turn of the event loop: the preferences ask the host for their values.
    function init() {
        appLockArea.enabled = true
        profileLockArea.enabled = true
    }

    function notifyMouseMoved() {
    }

    function onHostFunction(funcName, args) {
        if (funcName === "lock")
            passcode.isLocked = true
        else if (funcName === "unlock")
            passcode.isLocked = false
    }

    Component.onCompleted: CmdRouter.passcode.callFunction.connect(passcode.onHostFunction)
}
