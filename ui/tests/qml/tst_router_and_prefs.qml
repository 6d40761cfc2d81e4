import QtQuick
import QtTest
import ChromeApi 1.0
import Controller 1.0

TestCase {
    name: "RouterAndPrefs"

    JsonKeys { id: keys }

    function prefsReply(key, value) {
        hostFake.exec(JSON.stringify({ "receiver": "prefs", "data": { "type": "preferenceResponse", "callback_id": key, "args": [value] } }))
    }

    function test_vocabulary_reaches_qml() {
        compare(keys.key.funcName, "func_name")
        compare(keys.key.callbackId, "callback_id")
        compare(keys.cmdType.preferenceRequest, "preference")
        compare(keys.cmdType.preferenceSet, "setPreference")
        compare(keys.settings.button.aboutChromium, "aboutChromium")
        compare(keys.settings.function.navigateTo, "navigateTo")
        compare(keys.passcode.function.lock, "lock")
        compare(keys.receiver.prefs, "prefs")
    }

    SignalSpy { id: passcodeLoads; target: CmdRouter; signalName: "loadPasscode" }
    SignalSpy { id: passcodeCalls; target: CmdRouter.passcode; signalName: "callFunction" }

    function test_router_by_receiver() {
        hostFake.exec('{"receiver":"passcode","data":{"type":"somethingElse"}}')
        compare(passcodeLoads.count, 1, "the passcode controller is loaded even for an ignored type")
        compare(passcodeCalls.count, 0)
        hostFake.exec('{"receiver":"passcode","data":{"type":"functionCall","func_name":"lock","args":[]}}')
        compare(passcodeCalls.count, 1)
        compare(passcodeCalls.signalArguments[0][0], "lock")
        ignoreWarning("Unknown command receiver: elsewhere")
        hostFake.exec('{"receiver":"elsewhere","data":{}}')
        ignoreWarning("Unknown command type: preference")
        hostFake.exec('{"receiver":"prefs","data":{"type":"preference","args":[1]}}')
    }

    Component {
        id: boolPref
        BoolPref {}
    }
    Component {
        id: intPref
        IntPref {}
    }
    Component {
        id: stringPref
        StringPref {}
    }

    function test_bool_pref_loads_sets_and_follows_the_host() {
        hostFake.clear()
        hostFake.setPreference("sync.tabs", "true")
        const pref = createTemporaryObject(boolPref, this, { key: "sync.tabs" })
        compare(hostFake.sent[0], '{"data":{"func_name":"sync.tabs","type":"preference"},"receiver":"prefs"}')
        verify(!pref.isInitialized)
        tryCompare(pref, "isInitialized", true)
        compare(pref.currentValue, true)

        pref.toggle()
        compare(hostFake.sent[1], '{"data":{"args":[false],"func_name":"sync.tabs","type":"setPreference"},"receiver":"prefs"}')
        compare(pref.currentValue, true, "a switch follows the host, not the click")
        tryCompare(pref, "currentValue", false)
    }

    function test_pref_ignores_values_of_another_type_and_other_keys() {
        const pref = createTemporaryObject(boolPref, this, { key: "sync.bookmarks" })
        prefsReply("sync.bookmarks", 1)
        prefsReply("sync.tabs", true)
        verify(!pref.isInitialized)
        compare(pref.currentValue, false)
        prefsReply("sync.bookmarks", true)
        verify(pref.isInitialized)

        const number = createTemporaryObject(intPref, this, { key: "kurno.passcode.auto_lock_time" })
        prefsReply("kurno.passcode.auto_lock_time", "300")
        verify(!number.isInitialized)
        prefsReply("kurno.passcode.auto_lock_time", 300)
        compare(number.currentValue, 300)

        const text = createTemporaryObject(stringPref, this, { key: "intl.app_locale" })
        prefsReply("intl.app_locale", "de")
        compare(text.currentValue, "de")
    }

    function test_disabled_pref_neither_sends_nor_listens_until_enabled() {
        hostFake.clear()
        const pref = createTemporaryObject(boolPref, this, { key: "sync.passwords", enabled: false })
        pref.set(true)
        prefsReply("sync.passwords", true)
        compare(hostFake.sent.length, 0)
        verify(!pref.isInitialized)
        pref.enabled = true
        compare(hostFake.sent, ['{"data":{"func_name":"sync.passwords","type":"preference"},"receiver":"prefs"}'])
    }
}
