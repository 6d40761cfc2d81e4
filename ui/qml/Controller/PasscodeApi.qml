import QtQml
import ChromeApi 1.0

// The passcode lock as the host runs it: the host keeps the hash, locks and unlocks, checks every
// code and limits input after wrong ones; this controller mirrors that state and carries the
// requests. Codes travel only inside requests: nothing here logs an argument it sends.
QtObject {
    id: passcode

    property bool isLocked: false
    readonly property bool isAppAreaLocked: prefs.appLockArea.currentValue && isLocked
    readonly property bool isProfileAreaLocked: prefs.profileLockArea.currentValue && isLocked
    readonly property bool isPrivateAreaLocked: prefs.privateLockArea.currentValue && isLocked
    readonly property bool hasPasscode: prefs.hash.currentValue !== ""

    readonly property JsonKeys keys: JsonKeys {}

    signal createLocker(string parentHwnd)
    signal destroyLocker(string parentHwnd)
    signal browserLock(string parentHwnd, bool parentVisible)
    signal browserUnlock(string parentHwnd)
    signal browserActivated(string parentHwnd)
    signal minimizeLocker(string parentHwnd)
    signal restoreLocker(string parentHwnd)
    signal hasPasscodeButNoLockAreas()
    signal newPasscodeBackgroundImage()

    // Input stays locked until the host says "unlockInput"; the countdown is only what the user sees.
    component InputState: QtObject {
        id: state

        property bool isLocked: false
        property date lockedUntil: new Date(0)
        property int lockSecondsLeft: 0
        readonly property int defaultAttemptsCount: 3
        property int attemptsCount: 3
        readonly property bool showAttemptsLeft: attemptsCount !== defaultAttemptsCount
        // The host locks input for seconds or minutes. An end time further off is not one it means
        // (a time in other units than milliseconds, say); the countdown shows at most a day of it,
        // which still fits the seconds' int, while input stays locked until "unlockInput" all the same.
        readonly property int longestLockSeconds: 24 * 60 * 60
        readonly property Timer ticker: Timer {
            interval: 1000
            repeat: true
            running: state.isLocked
            onTriggered: state.countDown()
        }

        // Taken from the end time rather than counted down, so a late tick or a late "unlockInput"
        // never shows a wrong or negative number.
        function secondsUntil(endTime) {
            const seconds = Math.ceil((endTime.getTime() - Date.now()) / 1000)
            return Number.isNaN(seconds) ? 0 : Math.max(0, Math.min(longestLockSeconds, seconds))
        }

        function countDown() {
            lockSecondsLeft = Math.max(0, Math.min(lockSecondsLeft - 1, secondsUntil(lockedUntil)))
        }

        // An end time past the longest lock is held as that, one before the epoch as the epoch: so
        // the stored date is always a valid one (a date holds only times within about 275,000 years
        // of the epoch, and 1e20 ms is past them) and every tick reads a number from it.
        function heldEndTime(msSinceEpoch) {
            if (Number.isNaN(msSinceEpoch))
                return 0
            return Math.max(0, Math.min(msSinceEpoch, Date.now() + longestLockSeconds * 1000))
        }

        function lockUntil(msSinceEpoch) {
            lockedUntil = new Date(heldEndTime(msSinceEpoch))
            if (msSinceEpoch !== 0)
                lockSecondsLeft = secondsUntil(lockedUntil)
            isLocked = true
        }

        // More attempts than a fresh start gives, or fewer than none, are not counts the host means.
        function setAttemptsLeft(count) {
            const whole = Math.floor(Number(count))
            attemptsCount = Number.isNaN(whole) ? 0 : Math.max(0, Math.min(defaultAttemptsCount, whole))
        }

        function unlock() {
            isLocked = false
            lockedUntil = new Date(0)
        }
    }
    readonly property InputState inputState: InputState {}

    // Requests waiting for the host's "functionResponse", by the function's name.
    readonly property CallbackStorage callbackStorage: CallbackStorage {}

    component Prefs: QtObject {
        id: prefsSet

        signal lockAreaChanged()

        readonly property StringPref salt: StringPref {
            key: "kurno.passcode.salt"
            enabled: false
        }
        readonly property StringPref hash: StringPref {
            key: "kurno.passcode.hash"
            enabled: false
        }
        readonly property IntPref autoLockTime: IntPref {
            key: "kurno.passcode.auto_lock_time"
            enabled: false
        }
        readonly property BoolPref appLockArea: BoolPref {
            key: "kurno.passcode.app_lock_area"
            enabled: false
            onCurrentValueChanged: prefsSet.lockAreaChanged()
        }
        readonly property BoolPref privateLockArea: BoolPref {
            key: "kurno.passcode.private_lock_area"
            enabled: false
            onCurrentValueChanged: prefsSet.lockAreaChanged()
        }
        readonly property BoolPref profileLockArea: BoolPref {
            key: "kurno.passcode.profile_lock_area"
            enabled: false
            onCurrentValueChanged: prefsSet.lockAreaChanged()
        }
    }
    readonly property Prefs prefs: Prefs {
        onLockAreaChanged: passcode.checkLockAreas()
    }

    // On the first turn of the event loop: the preferences ask the host for their values.
    function init() {
        prefs.salt.enabled = true
        prefs.hash.enabled = true
        prefs.autoLockTime.enabled = true
        prefs.appLockArea.enabled = true
        prefs.privateLockArea.enabled = true
        prefs.profileLockArea.enabled = true
    }

    function checkLockAreas() {
        if (!hasPasscode)
            return
        const locks = pref => pref.enabled && pref.currentValue
        if (!locks(prefs.appLockArea) && !locks(prefs.privateLockArea) && !locks(prefs.profileLockArea))
            passcode.hasPasscodeButNoLockAreas()
    }

    function request(funcName, args, onAccept, onReject) {
        let cmd = JsonCmd.commonFunction(funcName, args)
        if (onAccept || onReject)
            cmd[keys.key.callbackId] = callbackStorage.save(funcName, onAccept, onReject)
        CmdRouter.passcode.sendToChrome(cmd)
    }

    readonly property var f: keys.passcode["function"]

    function enablePasscode(newPasscode) {
        request(f.enablePasscode, [newPasscode])
    }
    function updatePasscode(oldPasscode, newPasscode, onAccept) {
        request(f.updatePasscode, [oldPasscode, newPasscode], onAccept)
    }
    function disablePasscode(currentPasscode, onAccept) {
        request(f.disablePasscode, [currentPasscode], onAccept)
    }
    function maskEmail(email, onAccept) {
        request(f.maskEmail, [email], onAccept)
    }
    function sendResetPasscodeEmail(email) {
        request(f.sendResetPasscodeEmail, [email])
    }
    function tryResetPasscode(emailCode, onAccept, onReject) {
        request(f.resetPasscode, [emailCode], onAccept, onReject)
    }
    function tryUnlock(code, onAccept, onReject) {
        request(f.tryUnlock, [code], onAccept, onReject)
    }
    function tryCheckPasscode(code, onAccept, onReject) {
        request(f.tryCheckPasscode, [code], onAccept, onReject)
    }
    function minimizeBrowser(browserHwnd) {
        request(f.minimizeBrowser, [browserHwnd])
    }
    function closeBrowser(browserHwnd) {
        request(f.closeBrowser, [browserHwnd])
    }
    function notifyMouseMoved() {
        request(f.notifyMouseMoved, [])
    }
    function setAutoLockTime(seconds) {
        request(f.setAutoLockTime, [seconds])
    }

    // What each host function expects; "any" takes anything.
    readonly property var hostFunctions: ({
        "lock": { "types": [], "apply": () => passcode.isLocked = true },
        "unlock": { "types": [], "apply": () => passcode.isLocked = false },
        "createLocker": { "types": ["string"], "apply": args => passcode.createLocker(args[0]) },
        "destroyLocker": { "types": ["string"], "apply": args => passcode.destroyLocker(args[0]) },
        "browserLock": { "types": ["string", "boolean"], "apply": args => passcode.browserLock(args[0], args[1]) },
        "browserUnlock": { "types": ["string"], "apply": args => passcode.browserUnlock(args[0]) },
        "browserActivated": { "types": ["string"], "apply": args => passcode.browserActivated(args[0]) },
        "minimizeLocker": { "types": ["string"], "apply": args => passcode.minimizeLocker(args[0]) },
        "restoreLocker": { "types": ["string"], "apply": args => passcode.restoreLocker(args[0]) },
        "lockInput": { "types": ["number"], "apply": args => passcode.inputState.lockUntil(Number(args[0]) || 0) },
        "unlockInput": { "types": null, "apply": () => passcode.inputState.unlock() },
        "attemptsCount": { "types": ["number"], "apply": args => passcode.inputState.setAttemptsLeft(args[0]) },
        "setLockerBackground": { "types": ["string"], "apply": args => passcode.setLockerBackground(args[0]) }
    })

    function setLockerBackground(base64Image) {
        qtApp.passcodeImageProvider.addImageFromBase64("background", String(base64Image ?? ""))
        passcode.newPasscodeBackgroundImage()
    }

    // Arguments that do not fit are reported and the function is applied all the same, as the host
    // expects. Host functions carry no codes, so their arguments may appear in the log.
    function checkArguments(funcName, types, args) {
        if (types === null)
            return
        if (args.length !== types.length) {
            console.error("Wrong number of arguments at " + funcName + ": expected " + JSON.stringify(types)
                          + ", got " + JSON.stringify(args))
            return
        }
        for (let i = 0; i < types.length; ++i) {
            if (typeof args[i] !== types[i])
                console.error("Wrong argument type at " + funcName + ": argument " + i + " is "
                              + JSON.stringify(args[i]) + ", expected " + types[i])
        }
    }

    function onHostFunction(funcName, args) {
        const hostFunction = hostFunctions.hasOwnProperty(funcName) ? hostFunctions[funcName] : null
        if (!hostFunction) {
            console.warn("Unknown function " + funcName)
            return
        }
        const given = Array.isArray(args) ? args : []
        checkArguments(funcName, hostFunction.types, given)
        hostFunction.apply(given)
    }

    function onHostResponse(callbackId, success, args) {
        callbackStorage.resolve(callbackId, success, args)
    }

    Component.onCompleted: {
        CmdRouter.passcode.callFunction.connect(passcode.onHostFunction)
        CmdRouter.passcode.callFunctionResponse.connect(passcode.onHostResponse)
    }
}
