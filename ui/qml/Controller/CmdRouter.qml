pragma Singleton
import QtQml
import ChromeApi 1.0

// Takes the host's passcode and preference commands that the container hands to QML and passes
// them on by receiver; sends the QML side's commands to the host. The settings commands have one
// reader of their own, SettingsApi, so each is decoded and reported once.
QtObject {
    id: router

    signal eventLoopStarted()
    signal loadSettings()
    signal loadPasscode()

    readonly property JsonKeys keys: JsonKeys {}

    function sendToChrome(receiver, cmd) {
        qtApp.sendChromeCommand(receiver, cmd)
    }

    function route(receiver, cmd) {
        switch (receiver) {
        case keys.receiver.passcode:
            router.loadPasscode()
            passcode.execQtCommand(cmd)
            break
        case keys.receiver.prefs:
            prefs.execQtCommand(cmd)
            break
        default:
            console.warn("Unknown command receiver:", receiver)
        }
    }

    readonly property var prefs: QtObject {
        signal newPrefValue(string prefName, var value)

        function execQtCommand(cmd) {
            const args = cmd[router.keys.key.args] || []
            console.assert(args.length === 1, "A preference reply carries exactly one value")
            if (cmd[router.keys.key.type] === router.keys.cmdType.preferenceResponse)
                newPrefValue(String(cmd[router.keys.key.callbackId]), args[0])
            else
                console.warn("Unknown command type: " + cmd[router.keys.key.type])
        }
    }

    readonly property var passcode: QtObject {
        signal callFunction(string funcName, var args)
        signal callFunctionResponse(var callbackId, bool success, var args)

        function execQtCommand(cmd) {
            const k = router.keys.key
            switch (cmd[k.type]) {
            case router.keys.cmdType.functionCall:
                callFunction(cmd[k.funcName], cmd[k.args] || [])
                break
            case router.keys.cmdType.functionResponse:
                callFunctionResponse(cmd[k.callbackId], cmd[k.success] === true, cmd[k.args] || [])
                break
            }
        }

        function sendToChrome(cmd) {
            router.sendToChrome(router.keys.receiver.passcode, cmd)
        }
    }

    Component.onCompleted: {
        qtApp.eventLoopStarted.connect(router.eventLoopStarted)
        qtApp.loadSettingsSignal.connect(router.loadSettings)
        qtApp.execQtCommandOnQmlSide.connect(router.route)
    }
}
