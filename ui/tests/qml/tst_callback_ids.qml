import QtQuick
import QtTest
import Controller 1.0

// A fresh engine: the storages' counters start at 0 here.
TestCase {
    name: "CallbackIds"

    function test_web_message_ids_count_per_storage_and_replies_resolve_their_own_request() {
        hostFake.clear()
        let answers = []
        SettingsApi.send("getSearchEnginesList", [], (...args) => answers.push(["first"].concat(args)))
        SettingsApi.send("getSearchEnginesList", ["x"], (...args) => answers.push(["second"].concat(args)))
        compare(hostFake.sent, [
            '{"data":{"args":["getSearchEnginesList_0"],"message":"getSearchEnginesList","type":"webMessageCall"},"receiver":"settings"}',
            '{"data":{"args":["getSearchEnginesList_1","x"],"message":"getSearchEnginesList","type":"webMessageCall"},"receiver":"settings"}'
        ])
        hostFake.exec('{"receiver":"settings","data":{"type":"webMessageResponse","callback_id":"getSearchEnginesList_1","success":true,"args":[2,"b"]}}')
        hostFake.exec('{"receiver":"settings","data":{"type":"webMessageResponse","callback_id":"getSearchEnginesList_0","success":true,"args":[1]}}')
        compare(answers, [["second", 2, "b"], ["first", 1]])

        ignoreWarning("Skipping unknown callback_id getSearchEnginesList_0")
        hostFake.exec('{"receiver":"settings","data":{"type":"webMessageResponse","callback_id":"getSearchEnginesList_0","success":true,"args":[1]}}')
        compare(answers.length, 2)

        // Listener uids come from the web-message counter too.
        compare(SettingsApi.listenTo("some-event", () => {}).uid, 2)
        SettingsApi.send("getSearchEnginesList", [], () => {})
        compare(JSON.parse(hostFake.sent[2]).data.args[0], "getSearchEnginesList_3")
    }

    function test_extension_function_ids_are_integers() {
        hostFake.clear()
        let resolved = []
        for (let i = 0; i < 4; ++i)
            SettingsApi.extFunction("passwordsPrivate.getSavedPasswordList", ["a"], list => resolved.push([i, list]))
        compare(hostFake.sent[0], '{"data":{"args":["a"],"callback_id":0,"func_name":"passwordsPrivate.getSavedPasswordList","type":"extFunctionCall"},"receiver":"settings"}')
        hostFake.exec('{"receiver":"settings","data":{"type":"extFunctionResponse","callback_id":3,"success":true,"args":[["p"]]}}')
        compare(resolved, [[3, ["p"]]])
        hostFake.exec('{"receiver":"settings","data":{"type":"extFunctionResponse","callback_id":"1","success":true,"args":[[]]}}')
        compare(resolved.length, 2)
    }

    function test_settings_function_reply_and_reject() {
        hostFake.clear()
        let calls = []
        SettingsApi.commonFunction("getEncryptionStatus", [], s => calls.push("accept " + s), e => calls.push("reject " + e))
        SettingsApi.commonFunction("syncPasswords", [true], s => calls.push("accept-only " + s))
        SettingsApi.commonFunction("disableEncryption", ["w"])
        compare(hostFake.sent, [
            '{"data":{"args":["getEncryptionStatus_0"],"func_name":"getEncryptionStatus","type":"functionCall"},"receiver":"settings"}',
            '{"data":{"args":["syncPasswords_1",true],"func_name":"syncPasswords","type":"functionCall"},"receiver":"settings"}',
            '{"data":{"args":["w"],"func_name":"disableEncryption","type":"functionCall"},"receiver":"settings"}'
        ])
        hostFake.exec('{"receiver":"settings","data":{"type":"functionResponse","callback_id":"getEncryptionStatus_0","success":false,"args":["e1"]}}')
        hostFake.exec('{"receiver":"settings","data":{"type":"functionResponse","callback_id":"syncPasswords_1","success":false,"args":["e2"]}}')
        compare(calls, ["reject e1"])
    }
}
