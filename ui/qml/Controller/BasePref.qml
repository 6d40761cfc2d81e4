import QtQml
import ChromeApi 1.0

// A host preference: asks the host for its value when created (or enabled), and takes every value
// the host answers for its key, when the value has the declared type. set() only asks the host:
// the value changes when the host answers.
QtObject {
    id: pref

    property string key: ""
    readonly property bool hasKey: key !== ""
    readonly property bool isInitialized: state.initialized
    property bool enabled: true
    // The typeof name of the values this preference takes: "boolean", "number" or "string".
    required property string valueTypeName
    required property var currentValueWrapper

    // A typed form stores the value as its currentValue.
    signal valueAccepted(var value)

    readonly property var state: QtObject {
        property bool initialized: false
        property bool completed: false
    }

    readonly property JsonKeys keys: JsonKeys {}

    function send(cmd) {
        console.assert(hasKey, "Pref has empty key")
        CmdRouter.sendToChrome(keys.receiver.prefs, cmd)
    }

    function load() {
        if (!enabled)
            return
        let cmd = {}
        cmd[keys.key.type] = keys.cmdType.preferenceRequest
        cmd[keys.key.funcName] = key
        send(cmd)
    }

    function set(newValue) {
        if (!enabled)
            return
        let cmd = {}
        cmd[keys.key.type] = keys.cmdType.preferenceSet
        cmd[keys.key.funcName] = key
        cmd[keys.key.args] = [newValue]
        send(cmd)
    }

    function takeValue(prefName, value) {
        if (!enabled || prefName !== key || typeof value !== valueTypeName)
            return
        pref.valueAccepted(value)
        state.initialized = true
    }

    onEnabledChanged: if (enabled && state.completed) load()

    Component.onCompleted: {
        console.assert(typeof currentValueWrapper === valueTypeName,
                       "Pref value type differs from " + valueTypeName)
        state.completed = true
        CmdRouter.prefs.newPrefValue.connect(pref.takeValue)
        if (hasKey)
            load()
    }

    Component.onDestruction: CmdRouter.prefs.newPrefValue.disconnect(pref.takeValue)
}
