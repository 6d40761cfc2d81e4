import QtQuick
import QtQuick.Controls
import QtTest
import ApiEntities 1.0
import Page.SearchEngine 1.0
import TestLog 1.0

TestCase {
    id: testCase
    name: "GeneralSearchEngines"
    when: windowShown
    // A test case is hidden by default; its pages need a shown parent to take clicks.
    visible: true
    width: 680
    height: 1200

    function engine(name, displayName, keyword, modelIndex, extra) {
        return Object.assign({ "name": name, "displayName": displayName, "keyword": keyword,
                               "url": "https://" + keyword + ".example/?q=%s", "iconURL": "", "default": false,
                               "modelIndex": modelIndex, "canBeDefault": true, "canBeActivated": false,
                               "canBeDeactivated": true, "canBeEdited": true, "canBeRemoved": true }, extra || {})
    }

    readonly property var lists: ({
        "defaults": [engine("A", "Alpha", "alpha", 0), engine("B", "Beta", "beta", 1, { "default": true })],
        "actives": [engine("Tabs", "Tabs", "@tabs", 2), engine("Wiki", "Wikipedia", "wiki", 5)],
        "others": [engine("Duck", "Duck", "duck", 7, { "canBeActivated": true, "canBeDeactivated": false })]
    })

    Component {
        id: apiComponent
        SearchEnginesApi {}
    }
    Component {
        id: pageComponent
        SearchEnginePage { width: 680 }
    }
    Component {
        id: manageComponent
        ManageSearchEnginePage { width: 680 }
    }

    function findByName(root, objectName) {
        return findChild(root, objectName)
    }

    function webMessage(message, args) {
        return JSON.stringify({ "data": { "args": args, "message": message, "type": "webMessageCall" }, "receiver": "settings" })
    }

    function sentMessages() {
        const searchMessages = ["setDefaultSearchEngine", "setIsActiveSearchEngine", "searchEngineEditStarted",
                                "searchEngineEditCancelled", "searchEngineEditCompleted", "removeSearchEngine"]
        return hostFake.sent.filter(text => searchMessages.includes(JSON.parse(text).data.message))
    }

    function apiWithLists(lists) {
        hostFake.clear()
        hostFake.setReply("getSearchEnginesList", JSON.stringify([lists || testCase.lists]))
        const api = createTemporaryObject(apiComponent, testCase)
        tryCompare(api, "defaultEngineIndex", 1)
        return api
    }

    function test_lists_show_the_default_and_leave_out_browser_keywords() {
        const api = apiWithLists()
        compare(api.defaultSearchEnginesTitles, ["A", "B"])
        compare(api.activesSearchEngines.map(e => e.keyword), ["wiki"], "@tabs is not a site search")
        compare(api.inactivesSearchEngines.map(e => e.keyword), ["duck"])
        const page = createTemporaryObject(pageComponent, testCase, { "api": api })
        const combo = findByName(page, "defaultSearchEngineCombo")
        compare(combo.displayText, "B")
        const manage = createTemporaryObject(manageComponent, testCase, { "api": api })
        const active = findByName(manage, "activeEnginesTable")
        tryCompare(active.view, "count", 1)
        compare(active.shownEngines[0].displayName, "Wikipedia")
    }

    // The host's lists with some changed; a member given as undefined is left out.
    function listsWith(changes) {
        return JSON.stringify([Object.assign(JSON.parse(JSON.stringify(testCase.lists)), changes)])
    }

    // An engine of the wrong shape is left out of its table, all three lists costing the log one
    // line; a reply that is not a record of three lists is refused whole in one line and shows no
    // engine. The next good lists still show.
    function test_engines_of_the_wrong_shape_data() {
        const leftOut = count => "warning: Search-engine lists: " + count + " entries of the wrong shape left out"
        const refused = "warning: Search-engine lists refused: not a record of three lists"
        return [
            { tag: "a null default", list: "defaults", entry: null, log: leftOut(1) },
            { tag: "a number for an active", list: "actives", entry: 5, log: leftOut(1) },
            { tag: "an empty inactive", list: "others", entry: {}, log: leftOut(1) },
            { tag: "no keyword", list: "actives", entry: { "name": "K", "displayName": "K", "url": "https://k", "modelIndex": 8 }, log: leftOut(1) },
            { tag: "a text for the model index", list: "others", entry: engine("M", "M", "m", "8"), log: leftOut(1) },
            { tag: "a number for the display name", list: "defaults", entry: engine("N", 9, "n", 8), log: leftOut(1) },
            { tag: "a number for the icon", list: "others", entry: engine("I", "I", "i", 8, { "iconURL": 3 }), log: leftOut(1) },
            { tag: "one in each list", list: "all", entry: null, log: leftOut(3) },
            { tag: "no icon", list: "others", entry: engine("I", "Icon", "i", 8, { "iconURL": undefined }), shown: "Icon" },
            { tag: "a null for the lists", reply: "[null]", log: refused },
            { tag: "no arguments", reply: "[]", log: refused },
            { tag: "a number for the lists", reply: "[5]", log: refused },
            { tag: "a text for the lists", reply: '["engines"]', log: refused },
            { tag: "a list for the lists", reply: JSON.stringify([[testCase.lists.defaults]]), log: refused },
            { tag: "a record for the defaults", reply: listsWith({ "defaults": { "0": testCase.lists.defaults[0] } }), log: refused },
            { tag: "a null for the actives", reply: listsWith({ "actives": null }), log: refused },
            { tag: "no inactive list", reply: listsWith({ "others": undefined }), log: refused },
        ]
    }

    function test_engines_of_the_wrong_shape(data) {
        let lists = JSON.parse(JSON.stringify(testCase.lists))
        for (const name of ["defaults", "actives", "others"]) {
            if (data.list === name || data.list === "all")
                lists[name].unshift(data.entry)
        }
        hostFake.clear()
        hostFake.hold("getSearchEnginesList")
        hostFake.setReply("getSearchEnginesList", data.reply || JSON.stringify([lists]))
        const api = createTemporaryObject(apiComponent, testCase)
        LogProbe.clear()
        hostFake.releaseHeld()
        const manage = createTemporaryObject(manageComponent, testCase, { "api": api })
        waitForRendering(manage)
        const tables = ["defaultEnginesTable", "activeEnginesTable", "inactiveEnginesTable"].map(n => findByName(manage, n))
        const shownTables = () => tables.map(t => t.shownEngines.map(e => e.displayName))
        const good = [["Alpha", "Beta"], ["Wikipedia"], ["Duck"]]
        const shown = data.reply ? [[], [], []] : [good[0], good[1], (data.shown ? [data.shown] : []).concat(good[2])]
        compare(shownTables(), shown)
        compare(api.defaultSearchEnginesTitles, data.reply ? [] : ["A", "B"])
        compare(api.defaultEngineIndex, data.reply ? -1 : 1)
        compare(LogProbe.messages.filter(line => line.startsWith("warning: ")), data.log ? [data.log] : [])
        const changed = JSON.parse(JSON.stringify(testCase.lists))
        changed.others.push(engine("Good", "Goodsearch", "good", 9))
        hostFake.setReply("getSearchEnginesList", JSON.stringify([changed]))
        hostFake.pushEvent("search-engines-changed", "[]")
        hostFake.releaseHeld()
        tryVerify(() => tables[2].shownEngines.map(e => e.displayName).join() === "Duck,Goodsearch")
        compare(shownTables(), [good[0], good[1], ["Duck", "Goodsearch"]])
        compare(api.defaultEngineIndex, 1)
        tryCompare(tables[2].view, "count", 2)
        compare(LogProbe.messages.filter(line => line.startsWith("warning: ")), data.log ? [data.log] : [])
    }

    function test_one_filter_serves_all_three_tables_data() {
        return [
            { tag: "capital", filter: "W", shown: [[], ["Wikipedia"], []] },
            { tag: "lower keyword", filter: "wiki", shown: [[], ["Wikipedia"], []] },
            { tag: "capitals in every table", filter: "EXAMPLE", shown: [["Alpha", "Beta"], ["Wikipedia"], ["Duck"]] },
            { tag: "one default", filter: "BET", shown: [["Beta"], [], []] },
            { tag: "by url", filter: "DUCK.EXAMPLE", shown: [[], [], ["Duck"]] },
            { tag: "cleared", filter: "", shown: [["Alpha", "Beta"], ["Wikipedia"], ["Duck"]] },
        ]
    }

    function test_one_filter_serves_all_three_tables(data) {
        const api = apiWithLists()
        const manage = createTemporaryObject(manageComponent, testCase, { "api": api })
        findByName(manage, "searchEnginesFilter").searchBar.text = "zzz"
        findByName(manage, "searchEnginesFilter").searchBar.text = data.filter
        const tables = ["defaultEnginesTable", "activeEnginesTable", "inactiveEnginesTable"].map(n => findByName(manage, n))
        compare(tables.map(t => t.shownEngines.map(e => e.displayName)), data.shown)
        tables.forEach(t => compare(findByName(t, "enginesPlaceholder").visible, !t.hasItems))
    }

    function test_menu_offers_what_the_engine_allows_data() {
        return [
            { tag: "all allowed", flags: { "canBeDefault": true, "canBeActivated": true, "canBeDeactivated": true, "canBeEdited": true, "canBeRemoved": true },
              entries: ["makeDefaultAction", "activateAction", "deactivateAction", "editAction", "deleteAction"], enabled: [true, true, true, true, true] },
            { tag: "nothing allowed", flags: { "canBeDefault": false, "canBeActivated": false, "canBeDeactivated": false, "canBeEdited": false, "canBeRemoved": false },
              entries: ["makeDefaultAction", "editAction"], enabled: [false, false] },
            { tag: "inactive engine", flags: { "canBeDefault": false, "canBeActivated": true, "canBeDeactivated": false, "canBeEdited": true, "canBeRemoved": false },
              entries: ["makeDefaultAction", "activateAction", "editAction"], enabled: [false, true, true] },
        ]
    }

    function test_menu_offers_what_the_engine_allows(data) {
        const lists = JSON.parse(JSON.stringify(testCase.lists))
        Object.assign(lists.actives[1], data.flags)
        const api = apiWithLists(lists)
        const manage = createTemporaryObject(manageComponent, testCase, { "api": api })
        const table = findByName(manage, "activeEnginesTable")
        tryCompare(table.view, "count", 1)
        waitForRendering(manage)
        const button = findByName(table.view, "engineMenuButton")
        verify(button)
        mouseClick(button)
        const menu = table.openMenu
        verify(menu, "the menu opens at its button")
        tryVerify(() => menu.opened, 20000)
        let names = []
        let enabled = []
        for (let i = 0; i < menu.count; ++i) {
            names.push(menu.itemAt(i).objectName)
            enabled.push(menu.itemAt(i).enabled)
        }
        compare(names, data.entries)
        compare(enabled, data.enabled)
        menu.close()
    }

    function test_make_default_sends_the_model_index_and_where_it_was_chosen() {
        const api = apiWithLists()
        const page = createTemporaryObject(pageComponent, testCase, { "api": api })
        hostFake.clear()
        const combo = findByName(page, "defaultSearchEngineCombo")
        combo.currentIndex = 0
        combo.activated(0)
        compare(sentMessages(), [webMessage("setDefaultSearchEngine", [0, 0, true])])
        const manage = createTemporaryObject(manageComponent, testCase, { "api": api })
        const table = findByName(manage, "activeEnginesTable")
        tryCompare(table.view, "count", 1)
        waitForRendering(manage)
        const button = findByName(table.view, "engineMenuButton")
        mouseClick(button)
        const menu = table.openMenu
        verify(menu)
        tryVerify(() => menu.opened, 20000)
        menu.itemAt(0).triggered()
        compare(sentMessages()[1], webMessage("setDefaultSearchEngine", [5, 1, true]))
        menu.close()
    }

    function test_a_changed_event_fetches_the_lists_again() {
        const api = apiWithLists()
        hostFake.clear()
        const changed = JSON.parse(JSON.stringify(testCase.lists))
        changed.defaults[0]["default"] = true
        changed.defaults[1]["default"] = false
        hostFake.setReply("getSearchEnginesList", JSON.stringify([changed]))
        hostFake.pushEvent("search-engines-changed", "[]")
        tryCompare(api, "defaultEngineIndex", 0)
    }

    function openDialog(manage, engineOrNull) {
        manage.openEngineDialog(engineOrNull)
        const dialog = findByName(manage, "searchEngineDialog")
        verify(dialog)
        tryVerify(() => dialog.opened, 20000)
        return dialog
    }

    function test_engine_dialog_tells_the_host_how_editing_went_data() {
        return [
            { tag: "add", engine: -1, fields: ["Mine", "m", "https://m.example/?q=%s"], title: "Add search engine", ok: "add", button: "engineOkButton",
              messages: [["searchEngineEditStarted", [-1]], ["searchEngineEditCompleted", ["Mine", "m", "https://m.example/?q=%s"]]] },
            { tag: "edit", engine: 0, fields: [null, "w", null], title: "IDS_SETTINGS_SEARCH_ENGINES_EDIT_SEARCH_ENGINE", ok: "save", button: "engineOkButton",
              messages: [["searchEngineEditStarted", [5]], ["searchEngineEditCompleted", ["Wikipedia", "w", "https://wiki.example/?q=%s"]]] },
            { tag: "cancel edit", engine: 0, fields: [null, "w", null], title: "IDS_SETTINGS_SEARCH_ENGINES_EDIT_SEARCH_ENGINE", ok: "save", button: "engineCancelButton",
              messages: [["searchEngineEditStarted", [5]], ["searchEngineEditCancelled", []]] },
        ]
    }

    function test_engine_dialog_tells_the_host_how_editing_went(data) {
        const api = apiWithLists()
        const manage = createTemporaryObject(manageComponent, testCase, { "api": api })
        hostFake.clear()
        const dialog = openDialog(manage, data.engine < 0 ? null : api.activesSearchEngines[data.engine])
        compare(dialog.title, data.title)
        const ok = findByName(dialog, "engineOkButton")
        compare(ok.text, data.ok)
        const fields = ["engineNameField", "engineKeywordField", "engineUrlField"].map(name => findByName(dialog, name))
        data.fields.forEach((text, i) => {
            if (text === null)
                return
            fields[i].text = ""
            verify(!ok.enabled, "OK waits for all three fields")
            fields[i].text = text
        })
        verify(ok.enabled)
        mouseClick(findByName(dialog, data.button))
        tryVerify(() => !dialog.visible)
        compare(sentMessages(), data.messages.map(m => webMessage(m[0], m[1])))
    }

    function test_menu_actions_send_the_engine_model_index_data() {
        return [
            { tag: "make default", table: "activeEnginesTable", action: "makeDefaultAction", sent: ["setDefaultSearchEngine", [5, 1, true]] },
            { tag: "deactivate", table: "activeEnginesTable", action: "deactivateAction", sent: ["setIsActiveSearchEngine", [5, false]] },
            { tag: "delete", table: "activeEnginesTable", action: "deleteAction", sent: ["removeSearchEngine", [5]] },
            { tag: "activate", table: "inactiveEnginesTable", action: "activateAction", sent: ["setIsActiveSearchEngine", [7, true]] },
        ]
    }

    function test_menu_actions_send_the_engine_model_index(data) {
        const api = apiWithLists()
        const manage = createTemporaryObject(manageComponent, testCase, { "api": api })
        const table = findByName(manage, data.table)
        tryCompare(table.view, "count", 1)
        waitForRendering(manage)
        hostFake.clear()
        mouseClick(findByName(table.view, "engineMenuButton"))
        const menu = table.openMenu
        verify(menu)
        tryVerify(() => menu.opened, 20000)
        const entry = findByName(menu.contentItem, data.action)
        verify(entry)
        mouseClick(entry)
        tryVerify(() => !menu.visible)
        compare(sentMessages(), [webMessage(data.sent[0], data.sent[1])])
    }

    function test_keyword_trigger_follows_the_preference_and_writes_nothing_before_it() {
        hostFake.clear()
        const api = createTemporaryObject(apiComponent, testCase)
        const manage = createTemporaryObject(manageComponent, testCase, { "api": api })
        const combo = findByName(manage, "keywordTriggerCombo")
        compare(combo.currentIndex, -1)
        verify(!hostFake.sent.some(text => JSON.parse(text).data.type === "setPreference"))
        hostFake.exec(JSON.stringify({ "receiver": "prefs", "data": { "type": "preferenceResponse",
            "callback_id": "omnibox.keyword_space_triggering_enabled", "args": [false] } }))
        compare(combo.displayText, "Tab")
        hostFake.clear()
        combo.currentIndex = 0
        compare(hostFake.sent, ['{"data":{"args":[true],"func_name":"omnibox.keyword_space_triggering_enabled","type":"setPreference"},"receiver":"prefs"}'])
    }
}
