import QtQuick
import QtTest
import ApiEntities 1.0
import Page.About 1.0
import Page.Downloads 1.0
import Page.Languages 1.0
import Page.System 1.0
import Page.Vpn 1.0
import TestLog 1.0

TestCase {
    id: testCase
    name: "GeneralPages"
    when: windowShown
    // A test case is hidden by default; its pages need a shown parent to take clicks.
    visible: true
    width: 680
    height: 800

    // Markup and a picture that would load from this machine, were they read as rich text.
    readonly property string markup: "<b>bold</b><img src=\"http://127.0.0.1:9/probe.png\">"

    Component { id: vpnApiComponent; VpnApi {} }
    Component { id: vpnPageComponent; VpnPage { width: 680 } }
    Component { id: commonComponent; CommonApi {} }
    Component { id: systemApiComponent; SystemApi {} }
    Component { id: systemPageComponent; SystemPage { width: 680 } }
    Component { id: aboutComponent; AboutKurnoPage { width: 680 } }
    Component { id: languagesApiComponent; LanguagesApi {} }
    Component { id: spellCheckComponent; SpellCheckPage { width: 680 } }
    Component { id: downloadsApiComponent; DownloadsApi {} }
    Component { id: downloadsPageComponent; DownloadsPage { width: 680 } }

    function prefsReply(key, value) {
        hostFake.exec(JSON.stringify({ "receiver": "prefs", "data": { "type": "preferenceResponse", "callback_id": key, "args": [value] } }))
    }

    function sentSince(count) {
        return hostFake.sent.slice(count)
    }

    function vpnPage(locked) {
        hostFake.clear()
        hostFake.setReply("getVpnServersList", JSON.stringify([[["Auto", "Frankfurt", testCase.markup], "Frankfurt"]]))
        hostFake.setPreference("kurno.vpn.remember_last_connection", "true")
        const api = createTemporaryObject(vpnApiComponent, testCase)
        const page = createTemporaryObject(vpnPageComponent, testCase, { "api": api, "common": createTemporaryObject(commonComponent, testCase) })
        const combo = findChild(page, "vpnServerCombo")
        tryCompare(combo, "currentIndex", 1)
        if (locked)
            hostFake.pushEvent("vpn.onLockVpnActionsChanged", "[true]")
        return page
    }

    function test_vpn_shows_the_current_server_and_sends_the_choice() {
        const page = vpnPage(false)
        const combo = findChild(page, "vpnServerCombo")
        compare(combo.displayText, "Frankfurt")
        compare(combo.contentItem.textFormat, Text.PlainText, "a server name is never markup")
        compare(combo.textAt(2), testCase.markup)
        hostFake.clear()
        combo.currentIndex = 0
        combo.activated(0)
        compare(hostFake.sent, ['{"data":{"args":["Auto"],"message":"onVPNServerSelected","type":"webMessageCall"},"receiver":"settings"}'])
    }

    function test_vpn_current_server_missing_from_the_list_selects_nothing() {
        hostFake.clear()
        hostFake.setReply("getVpnServersList", '[[["Auto","Frankfurt"],"frankfurt"]]')
        const api = createTemporaryObject(vpnApiComponent, testCase)
        const page = createTemporaryObject(vpnPageComponent, testCase, { "api": api })
        const combo = findChild(page, "vpnServerCombo")
        tryCompare(combo, "count", 2)
        compare(combo.currentIndex, -1)
    }

    function test_vpn_servers_are_asked_again_when_the_page_hides_and_shows() {
        const page = vpnPage(false)
        const asked = () => hostFake.sent.filter(text => JSON.parse(text).data.message === "getVpnServersList").length
        compare(asked(), 1)
        page.visible = false
        page.visible = true
        compare(asked(), 3)
    }

    // An answer that is not the server names and the current name is refused in one log line and
    // changes nothing: the combo keeps the servers of the earlier answer. A name that is no text is
    // left out, also in one line, and the current name is chosen among the names shown. The next
    // good answer still shows.
    function test_vpn_server_list_of_the_wrong_shape_data() {
        const refused = "warning: VPN server list refused: not a list of the names and the current name"
        const leftOut = count => "warning: VPN server list: " + count + " entries of the wrong shape left out"
        return [
            { tag: "a null name", reply: '[[[null,"Auto","Paris"],"Paris"]]', log: leftOut(1), names: ["Auto", "Paris"], index: 1 },
            { tag: "a number for a name", reply: '[[["Auto",5,"Paris"],"Paris"]]', log: leftOut(1), names: ["Auto", "Paris"], index: 1 },
            { tag: "a record and a list for names", reply: '[[[{"name":"Rome"},"Auto",["Rome"],"Paris"],"Paris"]]', log: leftOut(2),
              names: ["Auto", "Paris"], index: 1 },
            { tag: "a null name and a null current name", reply: '[[["Auto",null],null]]', log: leftOut(1), names: ["Auto"], index: -1 },
            { tag: "an empty name", reply: '[[["","Auto","Paris"],"Paris"]]', names: ["", "Auto", "Paris"], index: 2 },
            { tag: "a null for the answer", reply: "[null]", log: refused },
            { tag: "no arguments", reply: "[]", log: refused },
            { tag: "a text for the answer", reply: '["Paris"]', log: refused },
            { tag: "the names alone", reply: '[["Auto","Paris"]]', log: refused },
            { tag: "a record for the names", reply: '[[{"0":"Auto"},"Auto"]]', log: refused },
            { tag: "a third member", reply: '[[["Auto","Paris"],"Paris","Rome"]]', log: refused },
            { tag: "well shaped", reply: '[[["Auto","Paris"],"Paris"]]', names: ["Auto", "Paris"], index: 1 },
        ]
    }

    function test_vpn_server_list_of_the_wrong_shape(data) {
        const page = vpnPage(false)
        const combo = findChild(page, "vpnServerCombo")
        const row = findChild(page, "vpnServerRow")
        const shownNames = () => Array.from({ length: combo.count }, (_, i) => combo.textAt(i))
        const earlier = shownNames()
        compare(earlier, ["Auto", "Frankfurt", testCase.markup])
        hostFake.hold("getVpnServersList")
        hostFake.setReply("getVpnServersList", data.reply)
        row.fetchServers()
        LogProbe.clear()
        hostFake.releaseHeld()
        compare(LogProbe.messages, data.log ? [data.log] : [])
        compare(shownNames(), data.names || earlier)
        compare(combo.currentIndex, data.index === undefined ? 1 : data.index)
        hostFake.setReply("getVpnServersList", '[[["Auto","Rome"],"Rome"]]')
        row.fetchServers()
        hostFake.releaseHeld()
        compare(shownNames(), ["Auto", "Rome"])
        compare(combo.currentIndex, 1)
        compare(LogProbe.messages, data.log ? [data.log] : [])
    }

    function test_vpn_locked_disables_the_combo_and_ignores_the_switch() {
        const page = vpnPage(true)
        const combo = findChild(page, "vpnServerCombo")
        verify(!combo.enabled)
        const row = findChild(page, "rememberLastVpnRow")
        const before = hostFake.sent.length
        mouseClick(row)
        mouseClick(row.postfix)
        wait(0)
        compare(sentSince(before), [], "nothing is sent while locked")
        verify(row.postfix.enabled, "the switch does not look disabled")
        hostFake.pushEvent("vpn.onLockVpnActionsChanged", "[false]")
        verify(combo.enabled)
        mouseClick(row)
        compare(sentSince(before), ['{"data":{"args":[false],"func_name":"kurno.vpn.remember_last_connection","type":"setPreference"},"receiver":"prefs"}'])
    }

    function test_version_line_shows_the_host_version_and_the_build_type() {
        const page = createTemporaryObject(aboutComponent, testCase)
        hostFake.exec(JSON.stringify({ "receiver": "common", "data": { "func_name": "setVersion", "args": ["1.2.3"] } }))
        compare(findChild(page, "versionRow").description, "Version 1.2.3 (Checked)")
        compare(page.buildTypeName(0), "", "a release build adds nothing")
        compare(page.buildTypeName(1), "(Debug)")
        compare(page.buildTypeName(3), "(Unknown build type)")
        hostFake.exec(JSON.stringify({ "receiver": "common", "data": { "func_name": "setVersion", "args": [testCase.markup] } }))
        compare(findChild(page, "versionRow").descriptionTextFormat, Text.PlainText)
    }

    function test_about_rows_send_their_buttons() {
        const page = createTemporaryObject(aboutComponent, testCase)
        hostFake.clear()
        mouseClick(findChild(page, "openSourceRow"))
        mouseClick(findChild(page, "getHelpRow"))
        compare(hostFake.sent, ['{"data":{"func_name":"openSource","type":"buttonClick"},"receiver":"settings"}',
                                '{"data":{"func_name":"getHelpWithKurno","type":"buttonClick"},"receiver":"settings"}'])
    }

    function test_restart_shows_while_acceleration_differs_from_its_first_answer() {
        hostFake.clear()
        hostFake.setPreference("hardware_acceleration_mode.enabled", "true")
        const api = createTemporaryObject(systemApiComponent, testCase)
        tryVerify(() => api.accelerationModePref.isInitialized)
        const page = createTemporaryObject(systemPageComponent, testCase, { "api": api, "common": createTemporaryObject(commonComponent, testCase) })
        const restart = findChild(page, "accelerationRestartButton")
        verify(!restart.visible)
        mouseClick(findChild(page, "hardwareAccelerationSwitch"))
        tryVerify(() => restart.visible)
        hostFake.clear()
        mouseClick(restart)
        compare(hostFake.sent, ['{"data":{"args":[],"message":"restart","type":"webMessageCall"},"receiver":"settings"}'])
        mouseClick(findChild(page, "hardwareAccelerationSwitch"))
        tryVerify(() => !restart.visible, 5000, "switching back hides it again")
    }

    function test_proxy_row_opens_the_system_settings() {
        hostFake.clear()
        const page = createTemporaryObject(systemPageComponent, testCase, { "api": createTemporaryObject(systemApiComponent, testCase) })
        hostFake.clear()
        mouseClick(findChild(page, "proxySettingsRow"))
        compare(hostFake.sent, ['{"data":{"args":[],"message":"showProxySettings","type":"webMessageCall"},"receiver":"settings"}'])
    }

    function test_download_folder_follows_the_preference_as_text() {
        hostFake.clear()
        hostFake.setPreference("download.default_directory", JSON.stringify("/home/u/Downloads"))
        const api = createTemporaryObject(downloadsApiComponent, testCase)
        const page = createTemporaryObject(downloadsPageComponent, testCase, { "api": api })
        const row = findChild(page, "downloadLocationRow")
        tryCompare(row, "description", "/home/u/Downloads")
        compare(row.descriptionTextFormat, Text.PlainText)
        hostFake.clear()
        mouseClick(findChild(page, "changeDownloadLocationButton"))
        const sent = JSON.parse(hostFake.sent[0])
        compare(sent.data.message, "selectDownloadLocation")
        verify(/^selectDownloadLocation_\d+$/.test(sent.data.args[0]), "asked with an answer handler")
        prefsReply("download.default_directory", testCase.markup)
        compare(row.description, testCase.markup)
    }

    function test_interface_language_for_a_locale_data() {
        return [
            { tag: "exact", locale: "de-AT", codes: ["en", "de-AT", "de"], index: 1 },
            { tag: "language of the region", locale: "de-AT", codes: ["en", "de"], index: 1 },
            { tag: "nothing matches", locale: "fr-CA", codes: ["en", "de"], index: 0 },
            { tag: "leading dash is no language", locale: "-de", codes: ["en", "", "de"], index: 0 },
        ]
    }

    function test_interface_language_for_a_locale(data) {
        hostFake.clear()
        hostFake.setPreference("intl.app_locale", JSON.stringify(data.locale))
        hostFake.setReply("languageSettingsPrivate.getLanguageList",
                          JSON.stringify([data.codes.map(code => ({ "code": code, "displayName": "name " + code }))]))
        const api = createTemporaryObject(languagesApiComponent, testCase, { "isWindows": true })
        api.currentLanguageIndex = -1
        tryCompare(api, "currentLanguageIndex", data.index)
    }

    function test_choosing_a_language_sets_it_then_enables_it_and_moves_it_first() {
        hostFake.clear()
        hostFake.setPreference("intl.app_locale", '"en"')
        hostFake.setReply("languageSettingsPrivate.getLanguageList", '[[{"code":"en","displayName":"English"},{"code":"de","displayName":"Deutsch"}]]')
        const api = createTemporaryObject(languagesApiComponent, testCase, { "isWindows": true })
        tryVerify(() => api.languagesNames.length === 2)
        tryVerify(() => api.currentLanguage.isInitialized)
        verify(!api.showRestartButton)
        const before = hostFake.sent.length
        api.setCurrentLanguage(5)
        compare(sentSince(before), [], "an index outside the list is ignored")
        api.setCurrentLanguage(1)
        const sent = sentSince(before).map(text => JSON.parse(text).data)
        compare(sent.map(d => d.func_name), ["intl.app_locale", "languageSettingsPrivate.enableLanguage", "languageSettingsPrivate.moveLanguage"])
        compare(sent[0].args, ["de"])
        compare(sent[1].args, ["de"])
        compare(sent[2].args, ["de", "TOP"])
        tryVerify(() => api.showRestartButton)
        compare(api.currentLanguageIndex, 1)
    }

    // A language of the wrong shape is left out in one log line; the codes stay with their names.
    // A reply that is no list offers no language, also in one line. The next good list still
    // shows.
    function test_language_entries_of_the_wrong_shape_data() {
        const leftOut = "warning: Language list: 1 entries of the wrong shape left out"
        const refused = "warning: Language list refused: not a list"
        const german = '{"code":"de","displayName":"Deutsch"}'
        return [
            { tag: "a null language", first: "null", log: leftOut },
            { tag: "a number for a language", first: "5", log: leftOut },
            { tag: "no display name", first: '{"code":"fr"}', log: leftOut },
            { tag: "a number for the code", first: '{"code":7,"displayName":"Sieben"}', log: leftOut },
            { tag: "a list for the name", first: '{"code":"fr","displayName":["French"]}', log: leftOut },
            { tag: "well shaped", first: '{"code":"fr","displayName":"French"}', names: ["French", "Deutsch"], codes: ["fr", "de"], index: 1 },
            { tag: "a null for the list", reply: "[null]", log: refused, names: [], codes: [] },
            { tag: "no arguments", reply: "[]", log: refused, names: [], codes: [] },
            { tag: "a record for the list", reply: "[" + german + "]", log: refused, names: [], codes: [] },
            { tag: "a text for the list", reply: '["de"]', log: refused, names: [], codes: [] },
        ]
    }

    function test_language_entries_of_the_wrong_shape(data) {
        const list = "languageSettingsPrivate.getLanguageList"
        hostFake.clear()
        hostFake.setPreference("intl.app_locale", '"de"')
        hostFake.hold(list)
        hostFake.setReply(list, data.reply || "[[" + data.first + ',{"code":"de","displayName":"Deutsch"}]]')
        const api = createTemporaryObject(languagesApiComponent, testCase, { "isWindows": true })
        tryVerify(() => api.currentLanguage.isInitialized)
        LogProbe.clear()
        hostFake.releaseHeld()
        compare(LogProbe.messages, data.log ? [data.log] : [])
        compare(api.languagesNames, data.names || ["Deutsch"])
        compare(api.languagesCodes, data.codes || ["de"])
        compare(api.currentLanguageIndex, data.index || 0)
        hostFake.setReply(list, '[[{"code":"en","displayName":"English"},{"code":"de","displayName":"Deutsch"}]]')
        api.getLanguageList()
        hostFake.releaseHeld()
        compare(api.languagesNames, ["English", "Deutsch"])
        compare(api.currentLanguageIndex, 1)
        compare(LogProbe.messages, data.log ? [data.log] : [])
    }

    function test_interface_language_is_never_asked_off_windows() {
        hostFake.clear()
        createTemporaryObject(languagesApiComponent, testCase, { "isWindows": false })
        verify(!hostFake.sent.some(text => JSON.parse(text).data.func_name === "intl.app_locale"))
    }

    function test_spelling_words_show_as_text_and_removing_one_fetches_the_list_again() {
        hostFake.clear()
        hostFake.setReply("languageSettingsPrivate.getSpellcheckWords", JSON.stringify([["kurno", testCase.markup]]))
        hostFake.setReply("languageSettingsPrivate.removeSpellcheckWord", "[]")
        const api = createTemporaryObject(languagesApiComponent, testCase)
        const page = createTemporaryObject(spellCheckComponent, testCase, { "api": api })
        tryVerify(() => findChild(page, "spellcheckWord1") !== null)
        const word = findChild(page, "spellcheckWord1")
        compare(word.text, testCase.markup)
        compare(word.textFormat, Text.PlainText)
        verify(!findChild(page, "noCustomWords").visible)
        hostFake.setReply("languageSettingsPrivate.getSpellcheckWords", "[[]]")
        // The lines stand on one another until the column lays them out; a click before that
        // lands on the last one.
        const lineY = index => findChild(page, "removeWordButton" + index).mapToItem(page, 0, 0).y
        tryVerify(() => lineY(1) > lineY(0))
        const before = hostFake.sent.length
        mouseClick(findChild(page, "removeWordButton0"))
        const sent = sentSince(before).map(text => JSON.parse(text).data)
        compare(sent[0].func_name, "languageSettingsPrivate.removeSpellcheckWord")
        compare(sent[0].args, ["kurno"])
        tryVerify(() => findChild(page, "noCustomWords").visible)
    }

    // A word that is no text is left out in one log line: a list shows each word as it comes. A
    // word list that is no list shows no word, also in one line, whatever it showed before. The
    // next good list still shows.
    function test_spelling_words_or_their_list_of_the_wrong_type_data() {
        const refused = "warning: Spell-check word list refused: not a list"
        const leftOut = count => "warning: Spell-check word list: " + count + " entries of the wrong shape left out"
        return [
            { tag: "a null word", reply: '[["kurno",null]]', log: leftOut(1), words: ["kurno"] },
            { tag: "a number for a word", reply: '[[5,"kurno"]]', log: leftOut(1), words: ["kurno"] },
            { tag: "a list and a record for words", reply: '[[["zu"],"kurno",{"word":"zu"}]]', log: leftOut(2), words: ["kurno"] },
            { tag: "an empty word", reply: '[["","kurno"]]', words: ["", "kurno"] },
            { tag: "a null for the list", reply: "[null]", log: refused },
            { tag: "no arguments", reply: "[]", log: refused },
            { tag: "a text for the list", reply: '["kurno"]', log: refused },
            { tag: "a record for the list", reply: '[{"0":"kurno"}]', log: refused },
            { tag: "a list", reply: '[["kurno"]]', words: ["kurno"] },
        ]
    }

    function answerWords(api, reply) {
        hostFake.setReply("languageSettingsPrivate.getSpellcheckWords", reply)
        api.updateSpellcheckWords()
        hostFake.releaseHeld()
    }

    function test_spelling_words_or_their_list_of_the_wrong_type(data) {
        hostFake.clear()
        hostFake.hold("languageSettingsPrivate.getSpellcheckWords")
        const api = createTemporaryObject(languagesApiComponent, testCase)
        answerWords(api, '[["zu"]]')
        compare(api.spellcheckWords, ["zu"])
        LogProbe.clear()
        answerWords(api, data.reply)
        compare(LogProbe.messages, data.log ? [data.log] : [])
        compare(api.spellcheckWords, data.words || [])
        answerWords(api, '[["kurno","zu"]]')
        compare(api.spellcheckWords, ["kurno", "zu"])
        compare(LogProbe.messages, data.log ? [data.log] : [])
    }

    function test_add_word_dialog_adds_a_typed_word_and_the_list_is_fetched_again() {
        hostFake.clear()
        hostFake.setReply("languageSettingsPrivate.getSpellcheckWords", "[[]]")
        hostFake.setReply("languageSettingsPrivate.addSpellcheckWord", "[]")
        const api = createTemporaryObject(languagesApiComponent, testCase)
        const page = createTemporaryObject(spellCheckComponent, testCase, { "api": api })
        tryVerify(() => findChild(page, "noCustomWords").visible)
        mouseClick(findChild(page, "addWordButton"))
        const dialog = findChild(page, "addWordDialog")
        verify(dialog)
        tryVerify(() => dialog.opened, 20000)
        const add = findChild(dialog, "addWordOkButton")
        verify(!add.enabled, "nothing to add yet")
        findChild(dialog, "newWordField").forceActiveFocus()
        keyClick("z")
        keyClick("u")
        verify(add.enabled)
        hostFake.setReply("languageSettingsPrivate.getSpellcheckWords", '[["zu"]]')
        const before = hostFake.sent.length
        mouseClick(add)
        tryVerify(() => !dialog.visible)
        const sent = sentSince(before).map(text => JSON.parse(text).data)
        compare(sent[0].func_name, "languageSettingsPrivate.addSpellcheckWord")
        compare(sent[0].args, ["zu"])
        tryVerify(() => findChild(page, "spellcheckWord0") !== null && findChild(page, "spellcheckWord0").text === "zu")
    }
}
