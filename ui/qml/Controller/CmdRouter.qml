pragma Singleton
import QtQml
import ChromeApi 1.0

// Takes every host command that the container hands to QML and passes it on by receiver;
// sends the QML side's commands to the host.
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

    // Mirrors the settings controller's commands as signals; SettingsApi is the active handler.
    readonly property var settings: QtObject {
        signal show()
        signal close()
        signal navigateTo(string path)
        signal showNotificationWithType(var message, var type)
        signal callFunction(string funcName, var args)
        signal eventTriggered(string event, var args)
        signal functionResponse(var callbackId, bool success, var args)
        signal extFunctionResponse(string callbackId, bool success, var args)
        signal webMessageResponse(var callbackId, bool success, var args)

        function execQtCommand(cmd) {
            const k = router.keys.key
            const t = router.keys.cmdType
            const args = cmd[k.args] || []
            switch (cmd[k.type]) {
            case t.functionCall: callFunction(cmd[k.funcName], args); break
            case t.notification: showNotificationWithType(args[0], args[1]); break
            case t.event: eventTriggered(cmd[k.callbackId], args); break
            case t.functionResponse: functionResponse(cmd[k.callbackId], cmd[k.success] === true, args); break
            case t.extFunctionResponse: extFunctionResponse(String(cmd[k.callbackId]), cmd[k.success] === true, args); break
            case t.webMessageResponse: webMessageResponse(cmd[k.callbackId], cmd[k.success] === true, args); break
            default: console.warn("Unknown command type: " + cmd[k.type])
            }
        }
    }

    Component.onCompleted: {
        qtApp.eventLoopStarted.connect(router.eventLoopStarted)
        qtApp.loadSettingsSignal.connect(router.loadSettings)
        qtApp.execQtCommandOnQmlSide.connect(router.route)
        if (qtApp.settings) {
            qtApp.settings.execQtCommandOnQmlSide.connect(settings.execQtCommand)
            qtApp.settings.showSettings.connect(settings.show)
            qtApp.settings.close.connect(settings.close)
            qtApp.settings.navigateTo.connect(settings.navigateTo)
        }
    }
}
