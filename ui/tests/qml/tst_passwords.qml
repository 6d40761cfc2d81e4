import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Controller 1.0
import Page.Passwords 1.0
import TestLog 1.0

TestCase {
    id: testCase
    name: "PasswordPage"
    when: windowShown
    // A test case is hidden by default; the page needs a shown parent to take input.
    visible: true
    width: 800
    height: 1200

    readonly property string bob: '{"id":1,"username":"bob","affiliatedDomains":[{"name":"https://example.com/"}],"storedIn":"DEVICE"}'
    readonly property string eve: '{"id":2,"username":"eve","affiliatedDomains":[{"name":"http://x.org/"}],"storedIn":"ACCOUNT"}'

    Component {
        id: pageComponent
        PasswordPage {
            width: 680
        }
    }

    Component {
        id: stackComponent
        StackView {
            width: 680
            height: 1000
        }
    }

    function extCall(name, args, callbackId) {
        return '{"data":{"args":' + JSON.stringify(args) + ',"callback_id":' + callbackId + ',"func_name":"' + name
                + '","type":"extFunctionCall"},"receiver":"settings"}'
    }

    function sentData(index) {
        return JSON.parse(hostFake.sent[index]).data
    }

    function lastSent() {
        return hostFake.sent[hostFake.sent.length - 1]
    }

    function sentNamed(name) {
        return hostFake.sent.filter(text => JSON.parse(text).data.func_name === name)
    }

    function makePage(listJson, exceptionsJson) {
        hostFake.clear()
        hostFake.setReply("passwordsPrivate.getSavedPasswordList", "[" + listJson + "]")
        hostFake.setReply("passwordsPrivate.getPasswordExceptionList", "[" + (exceptionsJson || "[]") + "]")
        const page = createTemporaryObject(pageComponent, testCase)
        tryVerify(() => page.table.entries.length === JSON.parse(listJson).length)
        return page
    }

    function rowItem(table, index) {
        table.positionViewAtIndex(index, ListView.Contain)
        const delegate = table.itemAtIndex(index)
        return delegate ? delegate.contentItem.item : null
    }

    function cell(table, index, name) {
        const row = rowItem(table, index)
        return row ? findChild(row, name) : null
    }

    // Site and login of every row, in the order shown.
    function shownRows(table) {
        let rows = []
        for (let i = 0; i < table.count; ++i)
            rows.push(cell(table, i, "siteText").text + " " + cell(table, i, "loginText").text)
        return rows
    }

    function test_sites_show_without_https_and_final_slash() {
        const page = makePage("[" + bob + "," + eve + "]")
        tryCompare(page.table, "count", 2)
        compare(shownRows(page.table), ["example.com bob", "http://x.org eve"])
        compare(cell(page.table, 0, "passwordText").text, "••••••••••")
    }

    function test_search_filters_by_site_or_user_case_sensitively_data() {
        return [
            { tag: "upper case matches no lower-case site", text: "EX", rows: [] },
            { tag: "site", text: "ex", rows: ["example.com bob"] },
            { tag: "user", text: "eve", rows: ["http://x.org eve"] },
            { tag: "cleared", text: "", rows: ["example.com bob", "http://x.org eve"] },
        ]
    }

    function test_search_filters_by_site_or_user_case_sensitively(data) {
        const page = makePage("[" + bob + "," + eve + "]")
        const search = findChild(page, "passwordSearch").searchBar
        search.text = "ex"
        search.text = data.text
        tryCompare(page.table, "count", data.rows.length)
        compare(shownRows(page.table), data.rows)
        compare(page.table.visible, data.rows.length > 0)
        compare(findChild(page, "noPasswordsText").visible, data.rows.length === 0)
        if (data.rows.length === 0)
            compare(findChild(page, "noPasswordsText").text, "No saved passwords match your search")
        verify(findChild(page, "exportButton").visible, "the passwords are there to export, whatever the search shows")
    }

    function test_table_columns_share_the_width() {
        const page = makePage("[" + bob + "]")
        compare([page.table.siteColumnWidth, page.table.loginColumnWidth, page.table.passwordColumnWidth],
                [Math.floor(page.table.width * 168 / 680), Math.floor(page.table.width * 168 / 680),
                 Math.floor(page.table.width * 256 / 680)])
        page.table.width = 555
        compare([page.table.siteColumnWidth, page.table.passwordColumnWidth], [137, 208])
    }

    function test_eye_asks_for_the_password_and_shows_the_answer() {
        const page = makePage("[" + bob + "," + eve + "]")
        hostFake.setReply("passwordsPrivate.requestPlaintextPassword", '["s3cret"]')
        mouseClick(cell(page.table, 1, "eyeButton"))
        const request = sentData(hostFake.sent.length - 1)
        verify(Number.isInteger(request.callback_id))
        compare(lastSent(), extCall("passwordsPrivate.requestPlaintextPassword", [2, "VIEW"], request.callback_id))
        tryCompare(cell(page.table, 1, "passwordText"), "text", "s3cret")
        compare(cell(page.table, 0, "passwordText").text, "••••••••••", "only the asked row")
        mouseClick(cell(page.table, 1, "eyeButton"))
        compare(cell(page.table, 1, "passwordText").text, "••••••••••", "the eye hides it again")
        mouseClick(cell(page.table, 1, "eyeButton"))
        tryCompare(cell(page.table, 1, "passwordText"), "text", "s3cret")
        findChild(page, "passwordSearch").searchBar.text = "e"
        tryCompare(page.table, "count", 2)
        compare(cell(page.table, 1, "passwordText").text, "••••••••••", "a filter change hides it")
    }

    function test_failed_or_late_password_answers_keep_the_bullets() {
        const page = makePage("[" + bob + "]")
        hostFake.setFailure("passwordsPrivate.requestPlaintextPassword", '["refused"]')
        mouseClick(cell(page.table, 0, "eyeButton"))
        wait(20)
        compare(cell(page.table, 0, "passwordText").text, "••••••••••")
        hostFake.setReply("passwordsPrivate.requestPlaintextPassword", '["late"]')
        hostFake.hold("passwordsPrivate.requestPlaintextPassword")
        mouseClick(cell(page.table, 0, "eyeButton"))
        findChild(page, "passwordSearch").searchBar.text = "b"
        hostFake.releaseHeld()
        compare(cell(page.table, 0, "passwordText").text, "••••••••••", "the rows were rebuilt before the answer")
    }

    function test_list_pushed_by_the_change_event_replaces_the_rows() {
        const page = makePage("[" + bob + "," + eve + "]")
        hostFake.setReply("passwordsPrivate.getSavedPasswordList", "[[]]")
        hostFake.pushEvent("passwordsPrivate.onSavedPasswordsListChanged", "[[" + eve + "]]")
        compare(page.table.count, 1)
        compare(shownRows(page.table), ["http://x.org eve"])
        hostFake.pushEvent("passwordsPrivate.onSavedPasswordsListChanged", "[[]]")
        compare(page.table.count, 0)
        verify(!findChild(page, "exportButton").visible, "no export without entries")
        verify(findChild(page, "importButton").visible)
        verify(findChild(page, "noPasswordsText").visible)
        compare(findChild(page, "noPasswordsText").text, qtApp.i18n("label_saved_passwords_will_autofill"))
    }

    // A password entry of the given members over bob's, as a third entry; an undefined member is
    // left out of the reply.
    function bobWith(members) {
        return JSON.stringify(Object.assign(JSON.parse(bob), { "id": 3, "username": "ann" }, members))
    }

    // A list of the wrong shape is refused in one log line and leaves no script error behind; so
    // is an entry that is no record, or whose site or user name would not show as text (a missing
    // one shows as nothing). The next good list still shows.
    function test_badly_shaped_lists_are_refused_in_one_line_data() {
        const leftOut = "warning: Saved-password list: 1 entries of the wrong shape left out"
        const withBob = bad => "[[" + bad + "," + bob + "]]"
        return [
            { tag: "a null entry", answer: "[[" + bob + ",null]]", rows: ["example.com bob"], log: leftOut },
            { tag: "a number for the user name", answer: withBob(bobWith({ "username": 7 })), rows: ["example.com bob"], log: leftOut },
            { tag: "a record for the user name", answer: withBob(bobWith({ "username": { "name": "ann" } })), rows: ["example.com bob"], log: leftOut },
            { tag: "a number for the site", answer: withBob(bobWith({ "affiliatedDomains": [{ "name": 5 }] })), rows: ["example.com bob"], log: leftOut },
            { tag: "a list for the site", answer: withBob(bobWith({ "affiliatedDomains": [{ "name": ["a.org"] }] })), rows: ["example.com bob"], log: leftOut },
            { tag: "a record for the domains", answer: withBob(bobWith({ "affiliatedDomains": { "0": { "name": "a.org" } } })), rows: ["example.com bob"], log: leftOut },
            { tag: "a null user name", answer: withBob(bobWith({ "username": null })), rows: ["example.com ", "example.com bob"] },
            { tag: "no user name", answer: withBob(bobWith({ "username": undefined })), rows: ["example.com ", "example.com bob"] },
            { tag: "no site", answer: withBob(bobWith({ "affiliatedDomains": [{}] })), rows: [" ann", "example.com bob"] },
            { tag: "a null site", answer: withBob(bobWith({ "affiliatedDomains": [{ "name": null }] })), rows: [" ann", "example.com bob"] },
            { tag: "no domains", answer: withBob(bobWith({ "affiliatedDomains": [] })), rows: [" ann", "example.com bob"] },
            { tag: "a null for the domains", answer: withBob(bobWith({ "affiliatedDomains": null })), rows: [" ann", "example.com bob"] },
            { tag: "well shaped", answer: withBob(bobWith({})), rows: ["example.com ann", "example.com bob"] },
            { tag: "an object for the list", answer: '[{"0":' + bob + '}]', rows: ["http://x.org eve"],
              log: "warning: Saved-password list refused: not a list" },
        ]
    }

    function test_badly_shaped_lists_are_refused_in_one_line(data) {
        const page = makePage("[" + eve + "]")
        hostFake.hold("passwordsPrivate.getSavedPasswordList")
        hostFake.setReply("passwordsPrivate.getSavedPasswordList", data.answer)
        page.table.load()
        LogProbe.clear()
        hostFake.releaseHeld()
        compare(LogProbe.messages, data.log ? [data.log] : [])
        compare(page.table.count, data.rows.length)
        compare(shownRows(page.table), data.rows)
        hostFake.setReply("passwordsPrivate.getSavedPasswordList", "[[" + eve + "," + bob + "]]")
        page.table.load()
        hostFake.releaseHeld()
        compare(page.table.count, 2)
        compare(shownRows(page.table), ["http://x.org eve", "example.com bob"])
        compare(LogProbe.messages, data.log ? [data.log] : [])
    }

    function test_row_menu_closes_when_the_table_scrolls() {
        let list = []
        for (let i = 0; i < 15; ++i)
            list.push('{"id":' + i + ',"username":"u' + i + '","affiliatedDomains":[{"name":"https://s' + i + '.org"}],"storedIn":"DEVICE"}')
        const page = makePage("[" + list.join(",") + "]")
        mouseClick(cell(page.table, 3, "moreButton"))
        tryVerify(() => page.rowMenu.opened, 20000)
        compare(page.rowMenu.entry.username, "u3")
        page.table.contentY += 40
        tryVerify(() => !page.rowMenu.visible)
        compare(page.rowMenu.entry, null, "a closed menu forgets its entry")
    }

    function test_menu_actions_send_their_requests() {
        const page = makePage("[" + bob + "," + eve + "]")
        hostFake.setReply("passwordsPrivate.removeCredential", "[]")
        Api.sync.passwordsTimer.stop()
        mouseClick(cell(page.table, 1, "moreButton"))
        tryVerify(() => page.rowMenu.opened, 20000)
        mouseClick(findChild(page.rowMenu, "copyPasswordItem"))
        let id = sentData(hostFake.sent.length - 1).callback_id
        compare(lastSent(), extCall("passwordsPrivate.requestPlaintextPassword", [2, "COPY"], id))
        tryVerify(() => !page.rowMenu.visible)
        mouseClick(cell(page.table, 1, "moreButton"))
        tryVerify(() => page.rowMenu.opened, 20000)
        mouseClick(findChild(page.rowMenu, "removePasswordItem"))
        id = sentData(hostFake.sent.length - 1).callback_id
        compare(lastSent(), extCall("passwordsPrivate.removeCredential", [2, "ACCOUNT"], id))
        tryVerify(() => Api.sync.passwordsTimer.running, 1000, "one password sync a second after the answer")
        compare(page.table.count, 2, "the table waits for the list-changed event")
        const before = sentNamed("syncPasswords").length
        Api.sync.passwordsTimer.triggered()
        Api.sync.passwordsTimer.stop()
        compare(sentNamed("syncPasswords").length, before + 1)
    }

    function test_import_and_export_send_their_requests() {
        const page = makePage("[" + bob + "]")
        mouseClick(findChild(page, "importButton"))
        compare(lastSent(), extCall("passwordsPrivate.importPasswords", ["DEVICE"], sentData(hostFake.sent.length - 1).callback_id))
        mouseClick(findChild(page, "exportButton"))
        const dialogButton = () => findChild(page, "exportAcceptButton")
        tryVerify(() => dialogButton() !== null && dialogButton().visible)
        const sentBefore = hostFake.sent.length
        mouseClick(dialogButton())
        compare(hostFake.sent.length, sentBefore + 1)
        compare(lastSent(), extCall("passwordsPrivate.exportPasswords", [], sentData(hostFake.sent.length - 1).callback_id))
    }

    function test_help_button_asks_for_the_passwords_help() {
        const page = makePage("[" + bob + "]")
        const help = findChild(findChild(page, "passwordSearch"), "helpButton")
        verify(help && help.visible)
        hostFake.clear()
        mouseClick(help)
        compare(hostFake.sent, ['{"data":{"func_name":"helpPasswords","type":"buttonClick"},"receiver":"settings"}'])
    }

    // The lines of a list in the order they stand: a long list builds its lines as rows of a view.
    function linesOf(list, name) {
        const lines = []
        const visit = item => {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.objectName === name)
                    lines.push(child)
                else
                    visit(child)
            }
        }
        visit(list)
        return lines.sort((a, b) => a.y - b.y)
    }

    function test_never_save_list_removes_by_id_and_reloads_on_its_event() {
        const page = makePage("[" + bob + "]", '[{"id":7,"urls":{"shown":"a.org"}},{"id":9,"urls":{"shown":"b.org"}}]')
        const list = findChild(page, "neverSaveList")
        tryCompare(list.exceptions, "length", 2)
        verify(!findChild(page, "neverSaveEmptyText").visible)
        const lines = linesOf(list, "neverSaveLine")
        compare(lines.map(line => findChild(line, "neverSaveSite").text), ["a.org", "b.org"])
        mouseClick(findChild(lines[1], "neverSaveRemoveButton"))
        compare(lastSent(), extCall("passwordsPrivate.removePasswordException", [9], sentData(hostFake.sent.length - 1).callback_id))
        compare(list.exceptions.length, 2, "the list waits for the host's event")
        hostFake.pushEvent("passwordsPrivate.onPasswordExceptionsListChanged", '[[{"id":7,"urls":{"shown":"a.org"}}]]')
        compare(list.exceptions.length, 1)
        hostFake.pushEvent("passwordsPrivate.onPasswordExceptionsListChanged", '[[]]')
        verify(findChild(page, "neverSaveEmptyText").visible)
    }

    // A never-save entry whose site is not there as text is left out in one log line: its line
    // would show "null" or "undefined". A never-save list that is no list shows no site, also in one
    // line, whatever it showed before. The next good list still shows.
    function test_never_save_sites_or_their_list_of_the_wrong_shape_data() {
        const leftOut = "warning: Never-save list: 1 entries of the wrong shape left out"
        const refused = "warning: Never-save list refused: not a list"
        const withSite = bad => "[[" + bad + ',{"id":9,"urls":{"shown":"b.org"}}]]'
        return [
            { tag: "a null site", reply: withSite('{"id":8,"urls":{"shown":null}}'), log: leftOut, sites: ["b.org"] },
            { tag: "no site", reply: withSite('{"id":8,"urls":{}}'), log: leftOut, sites: ["b.org"] },
            { tag: "no urls", reply: withSite('{"id":8}'), log: leftOut, sites: ["b.org"] },
            { tag: "a null for the urls", reply: withSite('{"id":8,"urls":null}'), log: leftOut, sites: ["b.org"] },
            { tag: "a number for the site", reply: withSite('{"id":8,"urls":{"shown":5}}'), log: leftOut, sites: ["b.org"] },
            { tag: "a text for the urls", reply: withSite('{"id":8,"urls":"c.org"}'), log: leftOut, sites: ["b.org"] },
            { tag: "a null entry", reply: withSite("null"), log: leftOut, sites: ["b.org"] },
            { tag: "two entries of the wrong shape", reply: '[[null,{"id":9,"urls":{"shown":"b.org"}},{"id":8}]]',
              log: "warning: Never-save list: 2 entries of the wrong shape left out", sites: ["b.org"] },
            { tag: "an empty site", reply: withSite('{"id":8,"urls":{"shown":""}}'), sites: ["", "b.org"] },
            { tag: "well shaped", reply: withSite('{"id":8,"urls":{"shown":"c.org"}}'), sites: ["c.org", "b.org"] },
            { tag: "a null for the list", reply: "[null]", log: refused },
            { tag: "no arguments", reply: "[]", log: refused },
            { tag: "a record for the list", reply: '[{"id":9,"urls":{"shown":"b.org"}}]', log: refused },
            { tag: "a text for the list", reply: '["b.org"]', log: refused },
            { tag: "a list", reply: '[[{"id":9,"urls":{"shown":"b.org"}}]]', sites: ["b.org"] },
        ]
    }

    function shownNeverSaveSites(list) {
        return linesOf(list, "neverSaveLine").map(line => findChild(line, "neverSaveSite").text)
    }

    // The host raises its change event without the list, so the page asks for it.
    function answerNeverSave(reply) {
        hostFake.setReply("passwordsPrivate.getPasswordExceptionList", reply)
        hostFake.pushEvent("passwordsPrivate.onPasswordExceptionsListChanged", "[]")
        hostFake.releaseHeld()
    }

    function test_never_save_sites_or_their_list_of_the_wrong_shape(data) {
        const page = makePage("[" + bob + "]", '[{"id":7,"urls":{"shown":"a.org"}}]')
        const list = findChild(page, "neverSaveList")
        tryCompare(list.exceptions, "length", 1)
        hostFake.hold("passwordsPrivate.getPasswordExceptionList")
        LogProbe.clear()
        answerNeverSave(data.reply)
        compare(LogProbe.messages.filter(line => line.startsWith("warning: ")), data.log ? [data.log] : [])
        const sites = data.sites || []
        compare(list.exceptions.length, sites.length)
        tryVerify(() => shownNeverSaveSites(list).length === sites.length)
        compare(shownNeverSaveSites(list), sites)
        compare(findChild(page, "neverSaveEmptyText").visible, sites.length === 0)
        answerNeverSave('[[{"id":7,"urls":{"shown":"a.org"}},{"id":9,"urls":{"shown":"b.org"}}]]')
        tryVerify(() => shownNeverSaveSites(list).length === 2)
        compare(shownNeverSaveSites(list), ["a.org", "b.org"])
        compare(LogProbe.messages.filter(line => line.startsWith("warning: ")), data.log ? [data.log] : [])
    }

    function test_page_asks_for_a_password_sync_when_it_becomes_current_and_when_it_stops() {
        hostFake.clear()
        const stack = createTemporaryObject(stackComponent, testCase)
        stack.push(pageComponent, { "stack": stack })
        tryCompare(stack, "depth", 1)
        tryVerify(() => sentNamed("syncPasswords").length === 1)
        compare(sentNamed("syncPasswords"), ['{"data":{"args":[],"func_name":"syncPasswords","type":"functionCall"},"receiver":"settings"}'])
        stack.push(pageComponent, { "stack": stack })
        tryVerify(() => sentNamed("syncPasswords").length === 3, 1000, "the first stops being current, the second becomes it")
        stack.pop()
        tryVerify(() => sentNamed("syncPasswords").length === 5)
        wait(50)
        compare(sentNamed("syncPasswords").length, 5)
    }

    function openEdit(page) {
        mouseClick(cell(page.table, 0, "moreButton"))
        tryVerify(() => page.rowMenu.opened, 20000)
        mouseClick(findChild(page.rowMenu, "editPasswordItem"))
    }

    function test_edit_opens_with_the_answered_password_hidden_and_saves_the_whole_change() {
        const page = makePage("[" + bob + "]")
        hostFake.setReply("passwordsPrivate.requestPlaintextPassword", '["s3cret"]')
        hostFake.setReply("passwordsPrivate.changeCredential", "[]")
        openEdit(page)
        compare(lastSent(), extCall("passwordsPrivate.requestPlaintextPassword", [1, "EDIT"], sentData(hostFake.sent.length - 1).callback_id))
        const dialog = () => findChild(page, "editPasswordDialog")
        tryVerify(() => dialog() !== null && dialog().opened, 20000)
        const passwordField = findChild(dialog(), "editPasswordField")
        compare(passwordField.text, "s3cret")
        compare(passwordField.echoMode, TextInput.Password)
        compare(findChild(dialog(), "editSiteField").text, "example.com")
        compare(findChild(dialog(), "editUsernameField").text, "bob")
        mouseClick(findChild(dialog(), "editEyeButton"))
        compare(passwordField.echoMode, TextInput.Normal)
        findChild(dialog(), "editUsernameField").text = "bobby"
        passwordField.text = ""
        verify(!findChild(dialog(), "editSaveButton").enabled)
        passwordField.text = "n3w"
        mouseClick(findChild(dialog(), "editSaveButton"))
        const change = sentData(hostFake.sent.length - 1)
        // The members travel in name order.
        compare(lastSent(), '{"data":{"args":[{"affiliatedDomains":[{"name":"Example site","signonRealm":"https://www.example.com/",'
                + '"url":"https://www.example.com"}],"id":1,"isPasskey":false,"password":"n3w","storedIn":"DEVICE","username":"bobby"}],'
                + '"callback_id":' + change.callback_id + ',"func_name":"passwordsPrivate.changeCredential","type":"extFunctionCall"},"receiver":"settings"}')
        Api.sync.passwordsTimer.stop()
        tryVerify(() => sentNamed("passwordsPrivate.getSavedPasswordList").length === 2, 1000, "the answer reloads the table")
        verify(Api.sync.passwordsTimer.running)
        Api.sync.passwordsTimer.stop()
    }

    function test_refused_edit_opens_nothing() {
        const page = makePage("[" + bob + "]")
        hostFake.setFailure("passwordsPrivate.requestPlaintextPassword", '["denied"]')
        openEdit(page)
        wait(20)
        compare(findChild(page, "editPasswordDialog"), null)
    }

    // The encryption controller as the row reads it: sign-in, password sync and the last status.
    Component {
        id: encryptionComponent
        QtObject {
            property bool isLoggedIn: true
            property bool passwordSyncState: true
            property var status: ({ "name": "" })
            property int checks: 0
            property int switches: 0
            function checkStatus() { ++checks }
            function switchEncryption() { ++switches }
        }
    }

    function test_encryption_row_follows_the_controller_data() {
        return [
            { tag: "signed out", loggedIn: false, sync: true, status: "ENABLED", visible: false },
            { tag: "password sync off", loggedIn: true, sync: false, status: "ENABLED", visible: false },
            { tag: "status unknown", loggedIn: true, sync: true, status: "", visible: true, throbber: true, enabled: true },
            { tag: "enabled", loggedIn: true, sync: true, status: "ENABLED", visible: true, throbber: false, checked: true, enabled: true },
            { tag: "disabled", loggedIn: true, sync: true, status: "DISABLED", visible: true, throbber: false, checked: false, enabled: true },
            { tag: "invalid", loggedIn: true, sync: true, status: "INVALID", visible: true, throbber: false, checked: false, enabled: false },
        ]
    }

    function test_encryption_row_follows_the_controller(data) {
        hostFake.clear()
        const encryption = createTemporaryObject(encryptionComponent, testCase,
            { "isLoggedIn": data.loggedIn, "passwordSyncState": data.sync, "status": { "name": data.status } })
        const page = createTemporaryObject(pageComponent, testCase, { "encryptionApi": encryption })
        const row = findChild(page, "encryptionRow")
        compare(encryption.checks, 1, "the row asks for the status when it is made")
        compare(row.visible, data.visible)
        if (!data.visible)
            return
        compare(row.enabled, data.enabled)
        compare(findChild(row, "encryptionThrobber").visible, data.throbber)
        compare(findChild(row, "encryptionSwitch").visible, !data.throbber)
        if (!data.throbber)
            compare(findChild(row, "encryptionSwitch").checked, data.checked)
        mouseClick(findChild(row, "encryptionSwitch").visible ? findChild(row, "encryptionSwitch") : row)
        compare(encryption.switches, data.enabled ? 1 : 0, "a click starts the flow; the switch waits for the status")
        if (!data.throbber)
            compare(findChild(row, "encryptionSwitch").checked, data.checked)
    }
}
