import QtQuick
import QtTest
import Controller 1.0
import TestLog 1.0

TestCase {
    name: "SettingsApi"

    function settingsCommand(data) {
        hostFake.exec(JSON.stringify({ "receiver": "settings", "data": data }))
    }

    function test_fixture_host_answers_round_trip() {
        hostFake.clear()
        hostFake.setReply("getVpnServersList", '[["de","us"]]')
        let servers = null
        SettingsApi.send("getVpnServersList", [], list => servers = list)
        tryVerify(() => servers !== null)
        compare(servers, ["de", "us"])
    }

    function test_failure_reply_runs_only_the_reject_handler() {
        hostFake.clear()
        hostFake.setFailure("getVpnServersList", '["offline"]')
        let answered = false
        let reason = null
        SettingsApi.send("getVpnServersList", [], () => answered = true, why => reason = why)
        tryVerify(() => reason !== null)
        compare(reason, "offline")
        verify(!answered)
    }

    function test_delayed_replies_resolve_their_own_requests_in_any_order() {
        hostFake.clear()
        hostFake.setReply("getSearchEnginesList", '["engines"]')
        hostFake.hold("getSearchEnginesList")
        let answers = []
        SettingsApi.send("getSearchEnginesList", ["first"], a => answers.push("first " + a))
        SettingsApi.send("getSearchEnginesList", ["second"], a => answers.push("second " + a))
        wait(20)
        compare(answers, [], "nothing before the browser answers")
        hostFake.releaseHeld()
        compare(answers, ["first engines", "second engines"])
    }

    function test_pushed_event_reaches_its_listener() {
        let got = null
        const listener = Qt.createComponent("qrc:/qml/Controller/Listener.qml").createObject(null,
            { eventName: "search-engines-changed", eventCallback: list => got = list })
        hostFake.pushEvent("search-engines-changed", '[["a","b"]]')
        compare(got, ["a", "b"])
        listener.destroy()
    }

    function test_ignored_web_replies_are_dropped_silently_and_keep_their_callback() {
        hostFake.clear()
        let answered = 0
        SettingsApi.send("getExceptionList", [], () => ++answered)
        const id = JSON.parse(hostFake.sent[0]).data.args[0]
        verify(id.startsWith("getExceptionList_"))
        failOnWarning(/.*/)
        settingsCommand({ "type": "webMessageResponse", "callback_id": id, "success": true, "args": [] })
        settingsCommand({ "type": "webMessageResponse", "callback_id": "getScreenReaderState_7", "success": true, "args": [] })
        compare(answered, 0)
        compare(SettingsApi.callbackStorage.webMessage.callbackMap[id] !== undefined, true)
    }

    // Each command the host gets wrong costs the log one line, and runs no handler.
    function test_badly_shaped_commands_log_one_line_each_data() {
        const refused = type => "warning: Settings command refused, its arguments are not a list: " + type
        return [
            { tag: "unknown command type", data: { "type": "teleport" }, log: "warning: Unknown command type: teleport" },
            { tag: "event arguments a text", data: { "type": "event", "callback_id": "shape-test", "args": "x" }, log: refused("event") },
            { tag: "answer arguments a number", answer: true, data: { "type": "extFunctionResponse", "success": true, "args": 7 },
              log: refused("extFunctionResponse") },
            { tag: "navigation path not in a list", data: { "type": "functionCall", "func_name": "navigateTo", "args": "passwords" },
              log: refused("functionCall") },
            { tag: "notification arguments an object", data: { "type": "notification", "args": { "text": "hi" } },
              log: refused("notification") },
        ]
    }

    function test_badly_shaped_commands_log_one_line_each(data) {
        hostFake.clear()
        let handled = 0
        const listener = Qt.createComponent("qrc:/qml/Controller/Listener.qml").createObject(null,
            { eventName: "shape-test", eventCallback: () => ++handled })
        SettingsApi.extFunction("autofillPrivate.getCountryList", [], () => ++handled, () => ++handled)
        let command = Object.assign({}, data.data)
        if (data.answer)
            command.callback_id = JSON.parse(hostFake.sent[0]).data.callback_id
        LogProbe.clear()
        settingsCommand(command)
        compare(LogProbe.messages, [data.log])
        compare(handled, 0)
        listener.destroy()
    }

    function test_events_reach_listeners_in_registration_order_until_destroyed() {
        let calls = []
        const component = Qt.createComponent("qrc:/qml/Controller/Listener.qml")
        const first = component.createObject(null, { eventName: "sync-status-changed", eventCallback: (a, b) => calls.push("first " + a + b) })
        const second = component.createObject(null, { eventName: "sync-status-changed", eventCallback: a => calls.push("second " + a) })
        settingsCommand({ "type": "event", "callback_id": "sync-status-changed", "args": [1, 2] })
        compare(calls, ["first 12", "second 1"])
        first.destroy()
        wait(0)
        settingsCommand({ "type": "event", "callback_id": "sync-status-changed", "args": [3] })
        compare(calls, ["first 12", "second 1", "second 3"])
        second.destroy()
        wait(0)
        settingsCommand({ "type": "event", "callback_id": "sync-status-changed", "args": [4] })
        compare(calls.length, 3)
    }

    SignalSpy { id: showSpy; target: Api.navigation; signalName: "showSettings" }
    SignalSpy { id: navigateSpy; target: Api.navigation; signalName: "navigateTo" }

    function test_navigate_to_shows_then_navigates() {
        showSpy.clear()
        navigateSpy.clear()
        settingsCommand({ "type": "functionCall", "func_name": "navigateTo", "args": ["passwords"] })
        compare(showSpy.count, 1)
        compare(navigateSpy.count, 1)
        compare(navigateSpy.signalArguments[0][0], "passwords")
        ignoreWarning("Unknown function name: launchRockets")
        settingsCommand({ "type": "functionCall", "func_name": "launchRockets", "args": [] })
        ignoreWarning("Unknown command type: teleport")
        settingsCommand({ "type": "teleport" })
        compare(showSpy.count, 1)
    }

    function test_navigate_to_acts_only_with_exactly_one_path_data() {
        return [
            { tag: "no path", args: [] },
            { tag: "two paths", args: ["passwords", "home"] },
        ]
    }

    function test_navigate_to_acts_only_with_exactly_one_path(data) {
        showSpy.clear()
        navigateSpy.clear()
        ignoreWarning("navigateTo takes exactly one path, got " + data.args.length + " arguments")
        settingsCommand({ "type": "functionCall", "func_name": "navigateTo", "args": data.args })
        compare(showSpy.count, 0)
        compare(navigateSpy.count, 0)
    }

    function test_duplicate_passwords_notification_shows_its_message() {
        Api.notification.hideCurrentMessage()
        settingsCommand({ "type": "notification", "args": ["somethingElse", "x"] })
        verify(!Api.notification.notificationVisible)
        settingsCommand({ "type": "notification", "args": ["duplicatePasswordsFound", "example.org"] })
        verify(Api.notification.notificationVisible)
        verify(Api.notification.notificationText.indexOf("from the domain example.org.") > 0)
    }

    function test_buttons_send_their_wire_names() {
        hostFake.clear()
        SettingsApi.button.aboutChromiumLink()
        SettingsApi.button.getHelpWithKurno()
        compare(hostFake.sent, [
            '{"data":{"func_name":"aboutChromium","type":"buttonClick"},"receiver":"settings"}',
            '{"data":{"func_name":"getHelpWithKurno","type":"buttonClick"},"receiver":"settings"}'
        ])
    }
}
