import QtQuick
import QtQuick.Controls
import QtTest
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0
import Molecule 1.0

TestCase {
    id: testCase
    name: "DesignSystemControls"
    when: windowShown
    // A test case is hidden by default; the controls need a shown parent to take focus and input.
    visible: true
    width: 800
    height: 600

    function setTheme(name) {
        hostFake.exec(JSON.stringify({ "receiver": "common", "data": { "func_name": "setUiTheme", "args": [name] } }))
    }

    function prefsReply(key, value) {
        hostFake.exec(JSON.stringify({ "receiver": "prefs", "data": { "type": "preferenceResponse", "callback_id": key, "args": [value] } }))
    }

    function cleanup() {
        setTheme("light")
    }

    function initTestCase() {
        const keys = ["label_reusable_kurno_profile_addittional_settings_menu_name", "autofillPageTitle",
                      "label_reusable_passcode_profile_addittional_settings_menu_name", "searchPageTitle",
                      "label_reusable_VPN_settings_profile_addittional_settings_menu_name", "downloadsPageTitle",
                      "languagesPageTitle", "systemPageTitle", "aboutPageTitle"]
        const strings = keys.map(key => {
            let entry = {}
            entry[key] = "text of " + key
            return entry
        })
        hostFake.exec(JSON.stringify({ "receiver": "common", "data": { "func_name": "setLocalizationStrings", "args": strings } }))
    }

    // Border rule: first match wins.
    function test_border_rule_data() {
        return [
            { tag: "error outranks everything", enabled: false, focused: true, hovered: true, error: true, token: "red900" },
            { tag: "error while idle", enabled: true, focused: false, hovered: false, error: true, token: "red900" },
            { tag: "disabled outranks focus and hover", enabled: false, focused: true, hovered: true, error: false, token: "base100" },
            { tag: "focus outranks hover", enabled: true, focused: true, hovered: true, error: false, token: "blue900" },
            { tag: "hovered", enabled: true, focused: false, hovered: true, error: false, token: "base200" },
            { tag: "idle", enabled: true, focused: false, hovered: false, error: false, token: "base100" },
        ]
    }

    function test_border_rule(data) {
        for (const theme of ["light", "dark"]) {
            setTheme(theme)
            compare(String(TextComponents.borderColor(data.enabled, data.focused, data.hovered, data.error)),
                    String(Theme.color[data.token]), theme)
        }
    }

    Component {
        id: textInputComponent
        DSBaseTextInput {}
    }

    function test_text_field_frame_follows_the_rule() {
        const field = createTemporaryObject(textInputComponent, testCase)
        compare(String(field.background.border.color), String(Theme.color.base100))
        field.forceActiveFocus()
        verify(field.inputFocused)
        compare(String(field.background.border.color), String(Theme.color.blue900))
        field.hasError = true
        compare(String(field.background.border.color), String(Theme.color.red900))
        field.hasError = false
        field.enabled = false
        compare(String(field.background.border.color), String(Theme.color.base100))
        compare(String(field.backgroundColor), String(TextComponents.color.disabled))
    }

    // Switches.
    Component {
        id: switchComponent
        DSSwitch {}
    }

    function test_switch_draws_its_state() {
        const control = createTemporaryObject(switchComponent, testCase)
        compare(control.implicitWidth, 24)
        compare(control.implicitHeight, 12)
        const rail = findChild(control, "rail")
        const pin = findChild(control, "pin")
        compare(pin.width, 12)
        compare(pin.x, 2)
        compare(String(rail.color), String(Theme.color.base100))
        compare(String(pin.color), String(Theme.color.base400))
        mouseClick(control)
        verify(control.checked)
        compare(pin.x, 24 - 2 - 12)
        compare(String(rail.color), String(Theme.color.blue900))
        compare(String(pin.color), String(Theme.color.base000))
    }

    Component {
        id: boolPrefComponent
        BoolPref {}
    }

    Component {
        id: prefSwitchComponent
        BoolPrefSwitch {}
    }

    function sentPreferenceSets(key) {
        return hostFake.sent.filter(text => {
            const data = JSON.parse(text).data
            return data.type === "setPreference" && data.func_name === key
        }).map(text => JSON.parse(text).data.args[0])
    }

    function test_pref_switch_moves_only_with_the_host_answer_data() {
        return [
            { tag: "host stores the value", additionalEnabled: true, answer: true, sent: [true], checked: true },
            { tag: "host keeps the old value", additionalEnabled: true, answer: false, sent: [true], checked: false },
            { tag: "switched off by the page", additionalEnabled: false, answer: undefined, sent: [], checked: false },
        ]
    }

    function test_pref_switch_moves_only_with_the_host_answer(data) {
        hostFake.clear()
        const key = "test.switch"
        const pref = createTemporaryObject(boolPrefComponent, testCase, { key: key })
        prefsReply(key, false)
        const control = createTemporaryObject(prefSwitchComponent, testCase,
                                              { pref: pref, additionalEnabled: data.additionalEnabled })
        verify(!control.checked)
        mouseClick(control)
        compare(sentPreferenceSets(key), data.sent)
        verify(!control.checked, "the switch never moves by itself")
        if (data.answer !== undefined)
            prefsReply(key, data.answer)
        compare(control.checked, data.checked)
    }

    function test_pref_switch_space_key_asks_the_host_too() {
        hostFake.clear()
        const pref = createTemporaryObject(boolPrefComponent, testCase, { key: "test.space" })
        const control = createTemporaryObject(prefSwitchComponent, testCase, { pref: pref, additionalEnabled: false })
        control.forceActiveFocus()
        keyClick(Qt.Key_Space)
        verify(!control.checked, "the space key does not move it by itself")
        compare(sentPreferenceSets("test.space"), [])
        control.additionalEnabled = true
        keyClick(Qt.Key_Space)
        compare(sentPreferenceSets("test.space"), [true])
    }

    Component {
        id: rowWithSwitch
        Column {
            width: 400
            property alias row: row
            SettingsDelegate {
                id: row
                text: "row"
                postfix: DSSwitch {}
            }
        }
    }

    Component {
        id: rowWithPrefSwitch
        Column {
            id: holder
            width: 400
            property alias row: row
            property BoolPref pref: BoolPref { key: "test.row" }
            SettingsDelegate {
                id: row
                text: "row"
                postfix: BoolPrefSwitch { pref: holder.pref }
            }
        }
    }

    function test_row_click_acts_as_its_switch() {
        const plain = createTemporaryObject(rowWithSwitch, testCase)
        mouseClick(plain.row, 50, plain.row.height / 2)
        verify(plain.row.postfix.checked)
        mouseClick(plain.row, 50, plain.row.height / 2)
        verify(!plain.row.postfix.checked)

        hostFake.clear()
        const bound = createTemporaryObject(rowWithPrefSwitch, testCase)
        mouseClick(bound.row, 50, bound.row.height / 2)
        compare(sentPreferenceSets("test.row"), [true])
        verify(!bound.row.postfix.checked)
    }

    // Buttons.
    Component {
        id: fillButtonComponent
        FillButton { text: "Save" }
    }

    SignalSpy { id: clickSpy; signalName: "clicked" }

    function test_loading_fill_button() {
        const button = createTemporaryObject(fillButtonComponent, testCase)
        clickSpy.target = button
        clickSpy.clear()
        const width = button.width
        verify(button.enabled)
        button.loading = true
        compare(button.width, width, "the button keeps its size")
        verify(!button.enabled)
        const throbber = findChild(button, "throbber")
        verify(throbber !== null && throbber.visible)
        compare(throbber.mapToItem(button.contentItem, throbber.width / 2, 0).x, button.contentItem.width / 2, "centred")
        mouseClick(button)
        compare(clickSpy.count, 0)
        button.visible = false
        verify(!button.loading, "hiding ends loading")
        button.visible = true
        tryVerify(() => findChild(button, "throbber") === null, 1000, "the throbber goes with the loading state")
        mouseClick(button)
        compare(clickSpy.count, 1)
    }

    Component {
        id: boundFillButton
        FillButton {
            text: "Save"
            enabled: true
        }
    }

    function test_page_may_bind_enabled_over_loading() {
        const button = createTemporaryObject(boundFillButton, testCase)
        clickSpy.target = button
        clickSpy.clear()
        button.loading = true
        verify(button.enabled)
        mouseClick(button)
        compare(clickSpy.count, 1)
    }

    function test_fill_button_colours_data() {
        return [
            { tag: "blue", mode: FillButton.BaseColor.Blue, accent: "blue900", hover: "blue500" },
            { tag: "red", mode: FillButton.BaseColor.Red, accent: "red900" },
            { tag: "pink", mode: FillButton.BaseColor.Pink, accent: "pink900" },
        ]
    }

    function test_fill_button_colours(data) {
        const button = createTemporaryObject(fillButtonComponent, testCase, { colorMode: data.mode })
        compare(String(button.backgroundColor), String(Theme.color[data.accent]))
        const hover = data.hover ? Theme.color[data.hover] : Theme.color.alpha(Theme.color[data.accent], 0.8)
        compare(String(button.hoverColor), String(hover))
        compare(String(button.focusBorderColor), String(hover))
        button.enabled = false
        compare(String(button.backgroundColor), String(Theme.color.base100))
        compare(String(button.textColor), String(Theme.color.base300))
    }

    function test_focus_ring_shows_with_active_focus() {
        const button = createTemporaryObject(fillButtonComponent, testCase)
        const ring = findChild(button, "focusRing")
        verify(!ring.visible)
        button.forceActiveFocus()
        verify(ring.visible)
        compare(ring.radius, 10)
        compare(ring.width, button.width + 4)
    }

    // Menus.
    Component {
        id: menuHost
        Item {
            property alias button: button
            property alias menu: menu
            x: 300
            y: 200
            DSRoundButton {
                id: button
                width: 36
                height: 36
            }
            DSMenu {
                id: menu
                DSMenu.Item { text: "Edit" }
                DSMenu.Item { text: "Remove this entry" }
            }
        }
    }

    function test_popup_rt_puts_the_top_right_corner_at_the_centre() {
        const host = createTemporaryObject(menuHost, testCase)
        host.menu.popupRT(host.button)
        tryCompare(host.menu, "opened", true)
        const widest = Math.max(host.menu.itemAt(0).implicitWidth, host.menu.itemAt(1).implicitWidth)
        compare(host.menu.width, widest)
        compare(host.menu.x + host.menu.width, 18)
        compare(host.menu.y, 18)
        compare(host.menu.height, 8 + 32 + 32 + 8)
        host.menu.close()
    }

    // Settings menu.
    Component {
        id: settingsMenuComponent
        SettingsMenu { width: 198 }
    }

    SignalSpy { id: menuClickSpy; signalName: "clicked" }

    function test_settings_menu_navigation_data() {
        return [
            { tag: "home", path: "home", flag: "profile", navigates: true },
            { tag: "passwords", path: "passwords", flag: "autofill", navigates: true },
            { tag: "passcodeBeenReset", path: "passcodeBeenReset", flag: "passcode", navigates: true },
            { tag: "enterKeyPhrase", path: "enterKeyPhrase", flag: "profile", navigates: false },
            { tag: "about", path: "about", flag: "profile", navigates: false },
            { tag: "toString", path: "toString", flag: "profile", navigates: false },
        ]
    }

    function test_settings_menu_navigation(data) {
        const menu = createTemporaryObject(settingsMenuComponent, testCase)
        menuClickSpy.target = menu
        menuClickSpy.clear()
        verify(menu.profile, "checked at start")
        compare(menu.canNavigateTo(data.path), data.navigates)
        if (data.path !== "home")
            menu.navigateTo("passcodeBeenReset")
        menuClickSpy.clear()
        menu.navigateTo(data.path)
        compare(menuClickSpy.count, data.navigates ? 1 : 0)
        if (data.navigates)
            verify(menu[data.flag])
    }

    function test_settings_menu_entries_exclude_each_other() {
        const menu = createTemporaryObject(settingsMenuComponent, testCase)
        menuClickSpy.target = menu
        menuClickSpy.clear()
        mouseClick(findChild(menu, "vpnEntry"))
        verify(menu.vpn)
        verify(!menu.profile)
        compare(menuClickSpy.count, 1)
        verify(!findChild(menu, "safetyEntry").visible)
        compare(findChild(menu, "vpnEntry").text, "text of label_reusable_VPN_settings_profile_addittional_settings_menu_name")
        compare(findChild(menu, "adBlockEntry").text, "AdBlock")
        const vpn = findChild(menu, "vpnEntry")
        const label = findChild(vpn, "entryText")
        verify(label.truncated, "a text too long for the column is cut")
        verify(label.mapToItem(vpn.contentItem, label.width, 0).x <= vpn.availableWidth)
        compare(findChild(menu, "brandbookEntry").visible, qtApp.developerBuild)
    }

    // Settings group.
    Component {
        id: stackComponent
        StackView {
            width: 600
            height: 400
        }
    }

    Component {
        id: groupComponent
        SettingsGroup {
            title: "Group"
            SettingsDelegate { text: "first" }
            SettingsDelegate { text: "second" }
        }
    }

    function test_back_button_follows_the_stack_depth() {
        const stack = createTemporaryObject(stackComponent, testCase)
        const first = stack.push(groupComponent, { stack: stack })
        const back = findChild(first, "backButton")
        verify(!back.visible, "depth 1: no back button")
        const second = stack.push(groupComponent, { stack: stack }, StackView.Immediate)
        compare(stack.depth, 2)
        const secondBack = findChild(second, "backButton")
        tryVerify(() => secondBack.visible)
        mouseClick(secondBack)
        compare(stack.depth, 1)
        compare(stack.currentItem, first)
    }

    function test_rows_know_their_place_in_the_card() {
        const group = createTemporaryObject(groupComponent, testCase, { width: 500 })
        const rows = group.contentColumn.children
        verify(rows[0].isFirstRow)
        verify(!rows[0].isLastRow)
        verify(!findChild(rows[0], "rowLine").visible)
        verify(rows[1].isLastRow)
        verify(findChild(rows[1], "rowLine").visible)
        rows[0].visible = false
        verify(rows[1].isFirstRow, "a hidden row gives up its place")
    }

    function test_row_hover_highlight() {
        const group = createTemporaryObject(groupComponent, testCase, { width: 500 })
        const rows = group.contentColumn.children
        const highlight = findChild(rows[0], "hoverHighlight")
        verify(!highlight.visible)
        mouseMove(rows[0], 100, 20)
        tryVerify(() => highlight.visible)
        compare(String(highlight.color), String(Theme.color.bakeAlpha(Theme.color.base000, Theme.color.base700, 0.06)))
        compare(highlight.radius, 12)
        verify(!highlight.children[0].visible, "the first row keeps its rounded top")
        verify(highlight.children[1].visible, "but not its bottom")
        mouseMove(rows[1], 100, 20)
        tryVerify(() => !highlight.visible)
        const lastHighlight = findChild(rows[1], "hoverHighlight")
        verify(lastHighlight.children[0].visible)
        verify(!lastHighlight.children[1].visible, "the last row keeps its rounded bottom")
    }

    function test_group_geometry() {
        const group = createTemporaryObject(groupComponent, testCase, { width: 500 })
        const headerHeight = group.header.height
        verify(headerHeight >= 36)
        tryCompare(group.contentItem, "y", headerHeight + 12)
        compare(group.background.y, headerHeight + 12, "the card starts where the content does")
        compare(group.height, headerHeight + 12 + 2 * 56)
        compare(group.radius, 12)
        group.title = ""
        tryCompare(group.contentItem, "y", 12)
        compare(group.background.y, 12)
        compare(group.height, 12 + 2 * 56)
    }

    Component {
        id: rowWithButtonComponent
        SettingsDelegate {
            width: 500
            text: "a_title_that_is_one_word_longer_than_the_row_leaves_it_beside_its_button"
            description: "a_description_that_is_one_word_longer_than_the_row_leaves_it_too"
            postfix: FillButton { text: "Turn on" }
        }
    }

    // A word longer than its line (a key left untranslated, an address) breaks within the row's
    // text column instead of running under the button beside it.
    function test_row_texts_never_run_under_the_postfix() {
        const row = createTemporaryObject(rowWithButtonComponent, testCase)
        const button = row.postfix
        tryVerify(() => button.width > 0)
        const buttonLeft = button.mapToItem(row, 0, 0).x
        for (const label of [findChild(row, "rowTitle"), findChild(row, "rowDescription")]) {
            const right = label.mapToItem(row, 0, 0).x + label.contentWidth
            verify(right <= buttonLeft, label.text + " ends at " + right + ", past the button at " + buttonLeft)
            verify(label.lineCount > 1, label.text)
        }
    }

    // Texts.
    Component {
        id: avatarComponent
        Avatar {}
    }

    function test_avatar_glyph_data() {
        return [
            { tag: "empty", source: "", glyph: "A" },
            { tag: "name", source: "maria@example.com", glyph: "M" },
            { tag: "markup stays text", source: "<b>x</b>", glyph: "<" },
        ]
    }

    function test_avatar_glyph(data) {
        const avatar = createTemporaryObject(avatarComponent, testCase, { glyphSource: data.source })
        const glyph = findChild(avatar, "glyph")
        compare(glyph.text, data.glyph)
        compare(glyph.textFormat, Text.PlainText)
    }

    Component {
        id: textComponent
        DSText {}
    }

    function test_markup_helpers_escape_outside_text() {
        const label = createTemporaryObject(textComponent, testCase)
        compare(label.bold("<img src=\"http://x/\">"), "<b>&lt;img src=&quot;http://x/&quot;&gt;</b>")
        compare(label.accent("a&b"), "<font color=\"" + String(Theme.color.red900) + "\"><b>a&amp;b</b></font>")
        compare(label.href("site", "https://a.example/?q=\"x\"", "#112233"),
                "<a href=\"https://a.example/?q=&quot;x&quot;\" style=\"text-decoration: none; color: #112233\">site</a>")
        label.textFormat = Text.RichText
        compare(label.link("more", "https://a.example"),
                label.href("more", "https://a.example", Theme.color.blue900))
        compare(label.lineHeight, 20)
    }

    function test_link_needs_rich_text() {
        const label = createTemporaryObject(textComponent, testCase)
        // The failed assertion is logged at critical level, which a test cannot expect in Qt 6.4.
        verify(label.link("more", "https://a.example").indexOf("href") > 0, "still returns the markup")
    }

    // Table.
    ListModel {
        id: tableModel
        ListElement { site: "a.example"; user: "ann" }
        ListElement { site: "b.example"; user: "bob" }
    }

    ListModel {
        id: tallModel
        Component.onCompleted: {
            for (let i = 0; i < 20; ++i)
                append({ site: "s" + i, user: "u" + i })
        }
    }

    Component {
        id: tableComponent
        DSTableView {
            width: 500
            headerModel: [
                DSTableViewHeaderDelegate { text: "Site"; width: 200 },
                DSTableViewHeaderDelegate { text: "User"; width: 200 }
            ]
            rowDelegate: DSTableViewRowDelegate {
                TableText { width: 200; height: 40; text: model.site }
                TableText { width: 200; height: 40; text: model.user }
            }
        }
    }

    function test_table_learns_its_columns_from_the_first_row() {
        const table = createTemporaryObject(tableComponent, testCase, { model: tableModel })
        tryCompare(table, "columns", 2)
        compare(table.countOfSpacings, 1)
        verify(table.hasItems)
        compare(table.availableRowWidth, 460)
        compare(table.implicitHeight, table.headerHeight + 2 * 40)
        for (let i = 0; i < 20; ++i)
            tableModel.append({ site: "s" + i, user: "u" + i })
        const tall = createTemporaryObject(tableComponent, testCase, { model: tallModel })
        tryCompare(tall, "implicitHeight", tall.headerHeight + 40 * 12 + 25)
        const empty = createTemporaryObject(tableComponent, testCase)
        compare(empty.implicitHeight, empty.headerHeight, "only the header")
        compare(empty.columns, 0)
        compare(empty.countOfSpacings, 0)
        verify(!empty.hasItems)
    }

    ListModel {
        id: shrinkingModel
    }

    function test_removing_rows_leaves_no_failing_cells() {
        failOnWarning(/.*/)
        for (let i = 0; i < 3; ++i)
            shrinkingModel.append({ site: "s" + i, user: "u" + i })
        const table = createTemporaryObject(tableComponent, testCase, { model: shrinkingModel })
        tryCompare(table, "columns", 2)
        // The view takes a model's change as it lays itself out for the next frame, which on a
        // busy machine comes later than any fixed wait.
        shrinkingModel.remove(0, 2)
        verify(waitForItemPolished(table), "laid out after the removal")
        compare(table.count, 1)
        shrinkingModel.clear()
        verify(waitForItemPolished(table), "laid out after the clearing")
        verify(!table.hasItems)
    }

    // Text fields.
    Component {
        id: fieldComponent
        DSTextInput { title: "Name"; maximumLength: 10; showMaxLength: true }
    }

    function test_text_field_clears_on_hide_only_when_asked() {
        const field = createTemporaryObject(fieldComponent, testCase)
        field.text = "kept"
        field.visible = false
        field.visible = true
        compare(field.text, "kept")
        field.clearOnHide = true
        field.visible = false
        compare(field.text, "")
    }

    function test_text_field_error_default() {
        const field = createTemporaryObject(fieldComponent, testCase)
        verify(!field.hasError)
        field.error = "Too short"
        verify(field.hasError)
        verify(field.input.hasError)
    }

    Component {
        id: searchBarComponent
        SearchBar {}
    }

    SignalSpy { id: searchSpy; signalName: "search" }

    function test_search_bar_buttons() {
        const bar = createTemporaryObject(searchBarComponent, testCase)
        searchSpy.target = bar
        searchSpy.clear()
        const clearButton = findChild(bar, "clearButton")
        verify(!clearButton.visible)
        bar.forceActiveFocus()
        keyClick("k")
        keyClick("u")
        verify(clearButton.visible)
        mouseClick(findChild(bar, "searchButton"))
        compare(searchSpy.count, 1)
        compare(searchSpy.signalArguments[0][0], "ku")
        mouseClick(clearButton)
        compare(bar.text, "")
        verify(bar.inputFocused)
    }

    // Text menu.
    Component {
        id: plainInputComponent
        DSBaseTextInput { text: "hello world" }
    }

    function test_text_menu_acts_on_its_editor() {
        const field = createTemporaryObject(plainInputComponent, testCase)
        field.forceActiveFocus()
        field.editor.select(0, 5)
        mouseClick(field.editor, 10, field.editor.height / 2, Qt.RightButton)
        tryCompare(TextMenu, "opened", true)
        compare(TextMenu.editor, field.editor)
        compare(TextMenu.height, 28 * 3)
        compare(TextMenu.x, 10, "at the pointer")
        const cut = findChild(TextMenu.contentItem, "cutAction")
        verify(cut.enabled)
        mouseClick(cut)
        compare(field.text, " world")
        tryCompare(TextMenu, "visible", false)
        field.editor.cursorPosition = field.text.length
        field.editor.deselect()
        mouseClick(field.editor, 10, field.editor.height / 2, Qt.RightButton)
        tryCompare(TextMenu, "opened", true)
        verify(!findChild(TextMenu.contentItem, "copyAction").enabled)
        mouseClick(findChild(TextMenu.contentItem, "pasteAction"))
        compare(field.text, " worldhello")
    }

    // Header.
    Component {
        id: headerComponent
        Header {
            text: "Title"
            prefix: TintImage { objectName: "prefixIcon"; width: 16; height: 16; source: Theme.icon.info }
        }
    }

    function test_header_keeps_its_gaps() {
        const header = createTemporaryObject(headerComponent, testCase)
        const label = header.contentItem.children[2]
        tryCompare(label, "x", 16 + 20)
        compare(header.implicitWidth, 16 + 20 + label.implicitWidth)
        compare(header.implicitHeight, 36)
        header.prefix.visible = false
        tryCompare(label, "x", 0)
        header.width = 20
        verify(label.width <= 20, "the text shrinks to the header")
    }

    Component {
        id: titleComponent
        Header {}
    }

    Component {
        id: oneLineComponent
        Text { wrapMode: Text.NoWrap }
    }

    // The width the text takes on one line, laid out as any text item lays it out.
    function oneLineWidth(text, font) {
        return createTemporaryObject(oneLineComponent, testCase, { text: text, font: font }).implicitWidth
    }

    // extra: the header's width less the title's one-line width. firstLine: the words the widest
    // line holds when the title breaks.
    function test_header_title_breaks_only_where_its_line_is_full_data() {
        return [
            { tag: "a word with room to spare", text: "AdBlock", extra: 400, lines: 1 },
            { tag: "words with room to spare", text: "Manage spell check", extra: 400, lines: 1 },
            { tag: "words in their own width", text: "Manage spell check", extra: 0, lines: 1 },
            { tag: "words a little wider than the line", text: "Manage spell check", extra: -4, lines: 2,
              firstLine: "Manage spell" },
            { tag: "a word wider than the line", text: "AdBlock", extra: -20, lines: 2 },
        ]
    }

    function test_header_title_breaks_only_where_its_line_is_full(data) {
        const header = createTemporaryObject(titleComponent, testCase, { text: data.text })
        const label = header.contentItem.children[2]
        const room = Math.ceil(oneLineWidth(data.text, header.font)) + data.extra
        header.width = room
        tryCompare(label, "lineCount", data.lines)
        verify(label.contentWidth <= room, "the lines stay inside the header")
        if (data.firstLine !== undefined)
            fuzzyCompare(label.contentWidth, oneLineWidth(data.firstLine, header.font), 1, "broken between words")
    }

    // Dialog.
    Component {
        id: dialogComponent
        DSDialog {
            title: "Remove <b>this</b>?"
            footerItems: [
                FillButton { objectName: "first"; text: "Remove" },
                OutlineButton { objectName: "second"; text: "Cancel" }
            ]
            DSText { text: "Body" }
        }
    }

    function test_dialog_layout() {
        const dialog = createTemporaryObject(dialogComponent, testCase)
        dialog.open()
        tryCompare(dialog, "opened", true)
        verify(dialog.modal)
        verify(dialog.dim)
        compare(dialog.width, 480)
        compare(dialog.x, (testCase.Window.window.width - 480) / 2, "centred")
        compare(dialog.header.textFormat, Text.PlainText)
        const first = findChild(dialog.footer, "first")
        const second = findChild(dialog.footer, "second")
        verify(first.x > second.x, "the first footer item stands at the right")
        compare(first.mapToItem(dialog.footer, first.width, 0).x, dialog.footer.width - 24)
        dialog.close()
        tryCompare(dialog, "visible", false)
    }

    // Notice.
    Component {
        id: notificationComponent
        Notification {}
    }

    function test_notification_follows_the_notice_api() {
        const toast = createTemporaryObject(notificationComponent, testCase)
        verify(!toast.visible)
        Api.notification.showMsg("<img src=\"http://a.example/x.png\">")
        verify(toast.visible)
        const label = findChild(toast, "notificationText")
        compare(label.textFormat, Text.PlainText)
        verify(label.width <= 280)
        mouseClick(findChild(toast, "notificationClose"))
        verify(!Api.notification.notificationVisible)
        verify(!toast.visible)
    }

    // Group header tools.
    Component {
        id: headerToolsComponent
        SettingsGroupHeaderWithSearch { searchBarPlaceholder: "Filter" }
    }

    SignalSpy { id: filterSpy; signalName: "filterChanged" }
    SignalSpy { id: helpSpy; signalName: "helpClicked" }

    function test_group_header_tools() {
        const tools = createTemporaryObject(headerToolsComponent, testCase)
        filterSpy.target = tools
        helpSpy.target = tools
        filterSpy.clear()
        helpSpy.clear()
        compare(tools.searchBar.width, 220)
        compare(tools.searchBar.placeholder, "Filter")
        tools.searchBar.forceActiveFocus()
        keyClick("a")
        keyClick("b")
        compare(filterSpy.count, 2)
        compare(filterSpy.signalArguments[1][0], "ab")
        mouseClick(tools.children[0])
        compare(helpSpy.count, 1)
        tools.helpButtonVisible = false
        verify(!tools.children[0].visible)
    }

    // Combo box.
    Component {
        id: comboComponent
        DSComboBox {
            model: {
                let entries = []
                for (let i = 0; i < 30; ++i)
                    entries.push("Engine " + i)
                return entries
            }
        }
    }

    function test_combo_popup_shows_up_to_400_and_scrolls() {
        const combo = createTemporaryObject(comboComponent, testCase)
        compare(combo.implicitWidth, 200)
        compare(combo.implicitHeight, 32)
        combo.popup.open()
        tryCompare(combo.popup, "opened", true)
        compare(combo.popup.y, combo.height - 1)
        compare(combo.popup.width, combo.width)
        tryCompare(combo.popup, "height", 400)
        compare(combo.popup.contentItem.contentHeight, 30 * 26)
        const list = combo.popup.contentItem.column.children[0]
        const entry = list.itemAtIndex(3)
        mouseMove(entry, 20, 10)
        tryCompare(combo, "highlightedIndex", 3)
        compare(list.currentIndex, 3)
        verify(entry.highlighted, "the hovered entry is highlighted")
        compare(String(entry.background.color), String(Theme.color.blue900))
        mouseClick(entry, 20, 10)
        compare(combo.currentIndex, 3)
        tryCompare(combo.popup, "visible", false)
    }

    function test_short_combo_popup_fits_its_entries() {
        const combo = createTemporaryObject(comboComponent, testCase, { model: ["A", "<b>B</b>"] })
        combo.popup.open()
        tryCompare(combo.popup, "opened", true)
        tryCompare(combo.popup, "height", 2 * 26)
        combo.currentIndex = 1
        compare(combo.displayText, "<b>B</b>")
        compare(combo.contentItem.textFormat, Text.PlainText)
        combo.popup.close()
    }

    function test_disabled_combo_dims_in_both_themes_data() {
        return [{ tag: "light", theme: "light" }, { tag: "dark", theme: "dark" }]
    }

    function test_disabled_combo_dims_in_both_themes(data) {
        setTheme(data.theme)
        const combo = createTemporaryObject(comboComponent, testCase, { enabled: false })
        compare(String(combo.contentItem.color), String(Theme.color.base400))
        compare(String(combo.indicator.color), String(Theme.color.base400))
        compare(String(combo.background.color), String(TextComponents.color.disabled))
        combo.enabled = true
        compare(String(combo.contentItem.color), String(Theme.color.base900))
        compare(String(combo.indicator.color), String(Theme.color.base700))
        compare(String(combo.background.color), String(Theme.color.base050))
    }

    // Check box.
    Component {
        id: checkBoxComponent
        DSCheckBox { text: "Remember" }
    }

    function test_check_box_reads_its_preference_only_when_asked() {
        const key = "test.check"
        const pref = createTemporaryObject(boolPrefComponent, testCase, { key: key })
        const box = createTemporaryObject(checkBoxComponent, testCase, { pref: pref })
        prefsReply(key, true)
        verify(!box.checked)
        hostFake.clear()
        mouseClick(box)
        verify(box.checked)
        compare(sentPreferenceSets(key), [], "the box never writes the preference")
        prefsReply(key, false)
        verify(box.checked)
        box.resetToPref()
        verify(!box.checked)
        box.pref = null
        box.resetToPref()
        verify(!box.checked)
    }

    // Word tag.
    Component {
        id: wordTagComponent
        WordTag {}
    }

    function test_word_tag() {
        const tag = createTemporaryObject(wordTagComponent, testCase)
        verify(!tag.showNum)
        compare(tag.implicitWidth, 80, "a short word keeps the least width")
        tag.word = "<i>x</i>"
        compare(findChild(tag, "word").textFormat, Text.PlainText)
        tag.num = 3
        verify(findChild(tag, "number").visible)
    }
}
