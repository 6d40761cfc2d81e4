import QtQuick
import QtTest
import ApiEntities 1.0
import Page.AdBlock 1.0

TestCase {
    id: testCase
    name: "GeneralAdBlock"
    when: windowShown
    // A test case is hidden by default; its pages need a shown parent to take clicks.
    visible: true
    width: 680
    height: 800

    Component {
        id: apiComponent
        AdBlockApi {}
    }
    Component {
        id: pageComponent
        AdBlockPage { width: 680 }
    }
    Component {
        id: filterSettingsComponent
        FilterSettingsPage { width: 680 }
    }
    Component {
        id: additionalComponent
        AdditionalFiltersPage { width: 680 }
    }
    Component {
        id: regionalComponent
        RegionalFiltersPage { width: 680 }
    }

    function lastSent() {
        return hostFake.sent[hostFake.sent.length - 1]
    }

    function sentNamed(name) {
        return hostFake.sent.filter(text => JSON.parse(text).data.func_name === name)
    }

    function functionCall(name, args) {
        return JSON.stringify({ "data": { "args": args, "func_name": name, "type": "functionCall" }, "receiver": "settings" })
    }

    function answer(callbackId, success, args) {
        hostFake.exec(JSON.stringify({ "receiver": "settings", "data": {
            "type": "functionResponse", "callback_id": callbackId, "success": success, "args": args } }))
    }

    function findByName(root, objectName) {
        return findChild(root, objectName)
    }

    function test_asks_every_switch_and_the_filters_when_made() {
        hostFake.clear()
        const api = createTemporaryObject(apiComponent, testCase)
        const asked = hostFake.sent.map(text => JSON.parse(text).data.func_name)
        compare(asked, ["getAdBlockEnabled", "getAdBlockIDontCareAboutCookiesEnabled",
                        "getFanboysNotificationBlockingListEnabled", "getFanboysSocialBlockingListEnabled",
                        "getEasyPrivacyListEnabled", "getFiltersList"])
        verify(api.adBlockEnabled && api.adBlockIDontCareAboutCookiesEnabled && api.adBlockEasyPrivacyListEnabled)
    }

    function test_switch_follows_only_the_host_answer() {
        hostFake.clear()
        const api = createTemporaryObject(apiComponent, testCase)
        const page = createTemporaryObject(pageComponent, testCase, { "api": api })
        const filters = createTemporaryObject(filterSettingsComponent, testCase, { "api": api, "y": 200 })
        const additional = createTemporaryObject(additionalComponent, testCase, { "api": api, "y": 450 })
        const row = findByName(page, "adBlockEnabledRow")
        const shown = findByName(page, "adBlockEnabledRowSwitch")
        verify(shown.checked, "on before any answer")
        hostFake.clear()
        mouseClick(row)
        compare(hostFake.sent.length, 1)
        const callbackId = JSON.parse(lastSent()).data.args[0]
        verify(/^setAdBlockEnabled_\d+$/.test(callbackId), callbackId)
        compare(lastSent(), functionCall("setAdBlockEnabled", [callbackId, false]))
        wait(0)
        verify(shown.checked, "the switch waits for the host")
        const hiddenWhenOff = [findByName(filters, "cookiesRow"), findByName(additional, "fanboysNotificationsRow"),
                               findByName(additional, "easyPrivacyRow"), findByName(additional, "fanboysSocialRow")]
        verify(hiddenWhenOff.every(item => item.visible))
        answer(callbackId, true, [false])
        verify(!shown.checked)
        verify(hiddenWhenOff.every(item => !item.visible), "ad blocking off hides its dependent switches")
        verify(findByName(filters, "regionalFiltersRow").visible, "the regional lists stay usable")
    }

    function test_failed_answer_leaves_the_switch_where_it_was() {
        hostFake.clear()
        hostFake.setFailure("setAdBlockEnabled", '["offline"]')
        const api = createTemporaryObject(apiComponent, testCase)
        const page = createTemporaryObject(pageComponent, testCase, { "api": api })
        mouseClick(findByName(page, "adBlockEnabledRowSwitch"))
        tryVerify(() => sentNamed("setAdBlockEnabled").length === 1)
        wait(20)
        verify(api.adBlockEnabled)
        verify(findByName(page, "adBlockEnabledRowSwitch").checked)
    }

    function test_regional_box_flips_at_once_and_the_list_is_fetched_again() {
        hostFake.clear()
        const markup = "<b>Deutsch</b><img src=\"http://127.0.0.1:9/x.png\">"
        hostFake.setReply("getFiltersList", JSON.stringify([{ "Nederlands": false, [markup]: true }]))
        hostFake.setReply("setFilter", "[]")
        hostFake.hold("setFilter")
        const api = createTemporaryObject(apiComponent, testCase)
        tryVerify(() => api.filtersList.length === 2)
        const page = createTemporaryObject(regionalComponent, testCase, { "api": api })
        // The fake host writes its object in member-name order.
        compare(api.filtersList, [{ "name": markup, "checked": true }, { "name": "Nederlands", "checked": false }])
        const box = findByName(page, "regionalFilter1")
        compare(box.text, "Nederlands")
        const markupBox = findByName(page, "regionalFilter0")
        compare(markupBox.contentItem.textFormat, Text.PlainText, "a filter name is never markup")
        compare(markupBox.contentItem.text, markup)
        hostFake.clear()
        hostFake.setReply("getFiltersList", JSON.stringify([{ "Nederlands": true }]))
        hostFake.setReply("setFilter", "[]")
        hostFake.hold("setFilter")
        mouseClick(box)
        verify(box.checked, "flips before the host answers")
        const callbackId = JSON.parse(lastSent()).data.args[0]
        compare(lastSent(), functionCall("setFilter", [callbackId, "Nederlands", true]))
        hostFake.releaseHeld()
        tryVerify(() => sentNamed("getFiltersList").length === 1)
        tryVerify(() => api.filtersList.length === 1)
    }

    // The host answers a click with the lists again, and each box then shows what that answer
    // says, also when the answer equals the list the page showed before the click. A refused click
    // leaves the lists as last answered.
    function test_regional_box_shows_the_answered_state_data() {
        const names = ["Deutsch", "Eesti", "Français", "Italiano", "Nederlands"]
        const lists = (changed, state) => {
            let filters = {}
            names.forEach((name, i) => filters[name] = i === changed ? state : i % 2 === 1)
            return filters
        }
        return [
            { tag: "tick at the top answered off", names: names, box: 0, answered: lists(0, false) },
            { tag: "tick in the middle answered off", names: names, box: 2, answered: lists(2, false) },
            { tag: "untick answered on", names: names, box: 3, answered: lists(3, true) },
            { tag: "tick refused", names: names, box: 2, refused: true, answered: lists(-1) },
            { tag: "tick answered on (control)", names: names, box: 2, answered: lists(2, true) },
            { tag: "untick answered off (control)", names: names, box: 3, answered: lists(3, false) },
        ].map(row => Object.assign(row, { "shown": lists(-1) }))
    }

    function test_regional_box_shows_the_answered_state(data) {
        hostFake.clear()
        hostFake.setReply("getFiltersList", JSON.stringify([data.shown]))
        const api = createTemporaryObject(apiComponent, testCase)
        tryVerify(() => api.filtersList.length === data.names.length)
        const page = createTemporaryObject(regionalComponent, testCase, { "api": api })
        const box = findByName(page, "regionalFilter" + data.box)
        const before = data.shown[data.names[data.box]]
        compare(box.checked, before)
        hostFake.setReply("getFiltersList", JSON.stringify([data.answered]))
        if (data.refused)
            hostFake.setFailure("setFilter", '["refused"]')
        else
            hostFake.setReply("setFilter", "[]")
        hostFake.hold("setFilter")
        hostFake.hold("getFiltersList")
        mouseClick(box)
        compare(box.checked, !before, "the box flips before the host answers")
        hostFake.releaseHeld()
        compare(sentNamed("getFiltersList").length, data.refused ? 1 : 2, "the lists are asked again after a change")
        hostFake.releaseHeld()
        for (let i = 0; i < data.names.length; ++i)
            compare(findByName(page, "regionalFilter" + i).checked, data.answered[data.names[i]], data.names[i])
    }

    // Qt's own JSON objects sort their members; the page must still list the filters as the host does.
    function test_regional_filters_keep_the_host_order_data() {
        return [
            { tag: "out of name order", filters: { "Nederlands": false, "Deutsch": true, "Français": false } },
            { tag: "reverse order", filters: { "b": true, "a": false } },
            { tag: "already in name order", filters: { "Deutsch": true, "Nederlands": false } },
            { tag: "one filter", filters: { "Polski": true } }
        ]
    }

    function test_regional_filters_keep_the_host_order(data) {
        hostFake.clear()
        const api = createTemporaryObject(apiComponent, testCase)
        const ask = sentNamed("getFiltersList")
        compare(ask.length, 1)
        // Answered by hand, with an object whose member order the test chooses.
        answer(JSON.parse(ask[0]).data.args[0], true, [data.filters])
        const expected = Object.keys(data.filters).map(name => ({ "name": name, "checked": data.filters[name] }))
        tryCompare(api, "filtersList", expected)
        const page = createTemporaryObject(regionalComponent, testCase, { "api": api })
        for (let i = 0; i < expected.length; ++i)
            compare(findByName(page, "regionalFilter" + i).text, expected[i].name)
    }

    function test_filter_answers_other_than_an_object_give_no_filters_data() {
        return [
            { tag: "null", reply: "[null]" },
            { tag: "no value", reply: "[]" },
            { tag: "a list", reply: '[["a"]]' },
        ]
    }

    function test_filter_answers_other_than_an_object_give_no_filters(data) {
        hostFake.clear()
        hostFake.setReply("getFiltersList", data.reply)
        const api = createTemporaryObject(apiComponent, testCase)
        api.filtersList = [{ "name": "stale", "checked": true }]
        tryVerify(() => api.filtersList.length === 0)
    }
}
