pragma Singleton
import QtQml
import ChromeApi 1.0

// Builders of the commands the settings pages send.
QtObject {
    readonly property JsonKeys keys: JsonKeys {}

    function commonFunction(funcName, args, callbackId) {
        let cmd = {}
        cmd[keys.key.type] = keys.cmdType.functionCall
        cmd[keys.key.funcName] = funcName
        cmd[keys.key.args] = args
        if (callbackId !== undefined)
            cmd[keys.key.callbackId] = callbackId
        return cmd
    }

    function buttonClick(buttonName) {
        let cmd = {}
        cmd[keys.key.type] = keys.cmdType.buttonClick
        cmd[keys.key.funcName] = buttonName
        return cmd
    }

    function webMessage(message, args) {
        let cmd = {}
        cmd[keys.key.type] = keys.cmdType.webMessageCall
        cmd[keys.key.args] = args
        cmd[keys.key.message] = message
        return cmd
    }

    function extensionFunction(funcName, requestId, args) {
        let cmd = {}
        cmd[keys.key.type] = keys.cmdType.extFunctionCall
        cmd[keys.key.funcName] = funcName
        cmd[keys.key.args] = args
        cmd[keys.key.callbackId] = requestId
        return cmd
    }
}
