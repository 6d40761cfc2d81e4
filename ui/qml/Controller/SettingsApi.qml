pragma Singleton
import QtQml
import ChromeApi 1.0

// What the settings pages use to talk to the host, and the handler of the host's "settings" commands.
QtObject {
    id: api

    readonly property JsonKeys keys: JsonKeys {}

    // Each kind of request counts its callback ids apart; listeners take their uids from the web
    // messages' counter.
    readonly property var callbackStorage: QtObject {
        readonly property CallbackStorage webMessage: CallbackStorage {}
        readonly property CallbackStorage extFunction: CallbackStorage {}
        readonly property CallbackStorage commonFunction: CallbackStorage {}
        // event name -> [{uid, callback}], in the order of their uids
        property var webListenerMap: ({})

        // Replies the host sends for requests this user interface does not make itself; dropped
        // before lookup, leaving any stored callback in place.
        readonly property var ignoredWebCallbacks: [
            "fetchFontsData", "getCookieSettingDescription", "getDefaultValueForContentType",
            "getExceptionList", "getFormattedBytes", "getMetricsReporting", "getNtpExtension",
            "getProspectiveUILanguage", "getRecentSitePermissions", "getSafetyCheckRanDisplayString",
            "initializeClearBrowsingData", "localData.getDisplayList", "localData.reload",
            "requestDefaultBrowserState", "getDeviceHasBattery", "getRevokedUnusedSitePermissionsList",
            "getNumberOfExtensionsThatNeedReview", "getNotificationPermissionReview",
            "getAvailableLanguagePacks", "getInstalledLanguagePacks", "getScreenReaderState",
            "pinnedToolbarActionsAreDefault"
        ]

        function isTemporaryIgnoredWebCallback(callback_id) {
            const id = String(callback_id)
            return ignoredWebCallbacks.some(name => id.startsWith(name))
        }

        function resolveWebMessageCallback(callback_id, success, args) {
            if (isTemporaryIgnoredWebCallback(callback_id))
                return
            webMessage.resolve(callback_id, success, args)
        }
    }

    readonly property var settingsCmdController: QtObject {
        function sendButtonClick(buttonName) {
            sendChromeCommand(JsonCmd.buttonClick(buttonName))
        }
        function sendWebMessage(message, args) {
            sendChromeCommand(JsonCmd.webMessage(message, args))
        }
        function callExtensionFunction(funcName, request_id, args) {
            sendChromeCommand(JsonCmd.extensionFunction(funcName, request_id, args))
        }
        function callCommonFunction(funcName, args) {
            sendChromeCommand(JsonCmd.commonFunction(funcName, args))
        }
        function sendChromeCommand(cmd) {
            CmdRouter.sendToChrome(api.keys.receiver.settings, cmd)
        }
    }

    readonly property var button: QtObject {
        function click(name) { api.settingsCmdController.sendButtonClick(name) }
        readonly property var b: api.keys.settings.button
        function turnOnSync() { click(b.turnOnSync) }
        function resendEmail() { click(b.resendEmail) }
        function deleteProfile() { click(b.deleteProfile) }
        function logOut() { click(b.logOut) }
        function helpPasswords() { click(b.helpPasswords) }
        function helpPayments() { click(b.helpPayments) }
        function removeDataFromServer() { click(b.removeDataFromServer) }
        function resetPassword() { click(b.resetPassword) }
        function openSource() { click(b.openSource) }
        function getHelpWithKurno() { click(b.getHelpWithKurno) }
        function aboutChromiumLink() { click(b.aboutChromium) }
        function aboutOpenSourceLink() { click(b.aboutOpenSource) }
    }

    function withCallbackId(storage, name, args, onAccept, onReject) {
        const plainArgs = args || []
        if (!onAccept && !onReject)
            return plainArgs
        return [storage.save(name, onAccept, onReject)].concat(plainArgs)
    }

    function send(methodName, args, onAccept, onReject) {
        settingsCmdController.sendWebMessage(methodName,
            withCallbackId(callbackStorage.webMessage, methodName, args, onAccept, onReject))
    }

    function extFunction(funcName, args, onAccept, onReject) {
        const callbackId = callbackStorage.extFunction.save("", onAccept, onReject)
        settingsCmdController.callExtensionFunction(funcName, parseInt(callbackId), args || [])
    }

    function commonFunction(funcName, args, onAccept, onReject) {
        settingsCmdController.callCommonFunction(funcName,
            withCallbackId(callbackStorage.commonFunction, funcName, args, onAccept, onReject))
    }

    function listenTo(eventName, callback) {
        const uid = callbackStorage.webMessage.newUid()
        let listeners = callbackStorage.webListenerMap[eventName] || []
        listeners.push({ "uid": uid, "callback": callback })
        callbackStorage.webListenerMap[eventName] = listeners
        return { "eventName": eventName, "uid": uid }
    }

    function stopListenTo(eventName, uid) {
        const listeners = callbackStorage.webListenerMap[eventName]
        if (!listeners)
            return
        const rest = listeners.filter(listener => listener.uid !== uid)
        if (rest.length > 0)
            callbackStorage.webListenerMap[eventName] = rest
        else
            delete callbackStorage.webListenerMap[eventName]
    }

    function triggerEvent(eventName, args) {
        const listeners = callbackStorage.webListenerMap[eventName]
        if (!listeners)
            return
        // A listener may stop listening while the event runs: call the ones registered at the start.
        listeners.slice().forEach(listener => listener.callback.apply(null, args))
    }

    function callFunction(funcName, args) {
        if (funcName !== keys.settings.function.navigateTo) {
            console.warn("Unknown function name: " + funcName)
            return
        }
        if (args.length !== 1) {
            console.warn("navigateTo takes exactly one path, got " + args.length + " arguments")
            return
        }
        Api.navigation.showSettings()
        Api.navigation.tryToNavigate(args[0])
    }

    // The container lists, beside an answer's arguments, the host's order of the members of its
    // objects (its own JSON objects sort them by name); the answer's handler sees the host's order.
    function inHostMemberOrder(args, orders) {
        if (!Array.isArray(orders))
            return args
        return args.map((arg, index) => {
            const names = orders[index]
            if (!Array.isArray(names) || !arg || typeof arg !== "object")
                return arg
            let ordered = {}
            for (const name of names.concat(Object.keys(arg))) {
                if (name in arg && !(name in ordered))
                    ordered[name] = arg[name]
            }
            return ordered
        })
    }

    // Every handler spreads the arguments: a command whose arguments are there but not a list is
    // refused whole. Its arguments stay out of the log: a reply may carry a password.
    function hasListArguments(cmd) {
        const given = cmd[keys.key.args]
        if (given === undefined || given === null || Array.isArray(given))
            return true
        console.warn("Settings command refused, its arguments are not a list: " + cmd[keys.key.type])
        return false
    }

    function execQtCommand(cmd) {
        if (!hasListArguments(cmd))
            return
        const k = keys.key
        const t = keys.cmdType
        const args = cmd[k.args] || []
        const success = cmd[k.success] === true
        switch (cmd[k.type]) {
        case t.functionCall:
            callFunction(cmd[k.funcName], args)
            break
        case t.notification:
            console.assert(args.length === 1 || args.length === 2, "A notification takes one or two arguments")
            Api.notification.showMessageWithType(args[0], args[1])
            break
        case t.event:
            triggerEvent(cmd[k.callbackId], args)
            break
        case t.functionResponse:
            callbackStorage.commonFunction.resolve(cmd[k.callbackId], success, inHostMemberOrder(args, cmd[k.argsMemberOrder]))
            break
        case t.extFunctionResponse:
            callbackStorage.extFunction.resolve(String(cmd[k.callbackId]), success, args)
            break
        case t.webMessageResponse:
            callbackStorage.resolveWebMessageCallback(cmd[k.callbackId], success, args)
            break
        default:
            console.warn("Unknown command type: " + cmd[k.type])
        }
    }

    Component.onCompleted: {
        if (!qtApp.settings)
            return
        qtApp.settings.execQtCommandOnQmlSide.connect(api.execQtCommand)
        qtApp.settings.showSettings.connect(() => Api.navigation.showSettings())
        qtApp.settings.navigateTo.connect(path => Api.navigation.tryToNavigate(path))
        qtApp.settings.close.connect(() => Api.navigation.closeSettings())
    }
}
