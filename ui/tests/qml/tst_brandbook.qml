import QtQuick
import QtTest
import Controller 1.0
import DesignSystem 1.0
import Page.BrandBook 1.0

TestCase {
    id: testCase
    name: "BrandBook"
    when: windowShown
    // A test case is hidden by default; the page needs a shown parent to lay out and take clicks.
    visible: true
    width: 680
    height: 2400

    Component { id: pageComponent; BrandBookPage { width: 680 } }

    function makePage() {
        return createTemporaryObject(pageComponent, testCase)
    }

    function test_cards_show_in_order_with_their_titles() {
        const page = makePage()
        const cards = Array.prototype.filter.call(page.children, child => child.title !== undefined)
        compare(cards.map(card => card.title), ["Buttons", "Bars", "Typography", "Avatars", "Check boxes", "Combo Boxes", "Switches"])
        compare(page.spacing, 24)
        let bottom = 0
        for (const card of cards) {
            compare(card.width, 680, card.title)
            compare([card.contentLeftMargin, card.contentRightMargin, card.contentTopMargin, card.contentBottomMargin, card.contentColumnSpacing],
                    [16, 16, 16, 16, 16], card.title)
            verify(card.y >= bottom, card.title + " stacks under the card before it")
            verify(card.height > 0, card.title)
            bottom = card.y + card.height
        }
    }

    // One page for the whole table: a page per row costs seconds under the sanitizers.
    readonly property var widgetStates: [
        { tag: "fill enabled", name: "fillEnabled", text: "Enabled", enabled: true, loading: false },
        { tag: "fill loading", name: "fillLoading", text: "Text", enabled: false, loading: true },
        { tag: "fill disabled", name: "fillDisabled", text: "Disabled", enabled: false, loading: false },
        { tag: "outline enabled", name: "outlineEnabled", text: "Enabled", enabled: true, loading: false },
        { tag: "outline loading", name: "outlineLoading", text: "Text", enabled: false, loading: true },
        { tag: "outline disabled", name: "outlineDisabled", text: "Disabled", enabled: false, loading: false },
        { tag: "text enabled", name: "textEnabled", text: "Enabled", enabled: true, loading: false },
        { tag: "text loading", name: "textLoading", text: "Text", enabled: false, loading: true },
        { tag: "text disabled", name: "textDisabled", text: "Disabled", enabled: false, loading: false },
        { tag: "round enabled", name: "roundEnabled", enabled: true },
        { tag: "round disabled", name: "roundDisabled", enabled: false },
        { tag: "empty bar", name: "emptyBar", placeholder: "Empty and enabled", text: "", enabled: true, hasError: false },
        { tag: "disabled bar", name: "disabledBar", placeholder: "Empty and disabled", text: "", enabled: false, hasError: false },
        { tag: "text bar", name: "textBar", placeholder: "Search", text: "The regular text", enabled: true, hasError: false },
        { tag: "error bar", name: "errorBar", placeholder: "Search", text: "Text with an error", enabled: true, hasError: true },
        { tag: "checked box", name: "checkedBox", text: "Checked and enabled", checked: true, enabled: true },
        { tag: "disabled box", name: "disabledBox", text: "Unchecked and disabled", checked: false, enabled: false },
        { tag: "numbers combo", name: "numbersCombo", displayText: "One", count: 3, enabled: true },
        { tag: "disabled combo", name: "disabledCombo", displayText: "Disabled", count: 2, enabled: false },
        { tag: "empty combo", name: "emptyCombo", displayText: "", count: 0, enabled: true },
        { tag: "checked switch", name: "checkedSwitch", checked: true, enabled: true },
        { tag: "disabled switch", name: "disabledSwitch", checked: false, enabled: false },
        { tag: "checked disabled switch", name: "checkedDisabledSwitch", checked: true, enabled: false }
    ]

    function test_widgets_show_their_states() {
        const page = makePage()
        for (const row of testCase.widgetStates) {
            const widget = findChild(page, row.name)
            verify(widget, row.tag)
            verify(widget.visible, row.tag)
            for (const property of Object.keys(row)) {
                if (property !== "tag" && property !== "name")
                    compare(widget[property], row[property], row.tag + ": " + property)
            }
        }
    }

    function test_round_buttons_show_the_search_icon() {
        const page = makePage()
        for (const name of ["roundEnabled", "roundDisabled"])
            verify(String(findChild(page, name).icon.source).endsWith("search.svg"), name)
    }

    function test_typography_shows_each_font_token() {
        const page = makePage()
        const tokens = [["Display", "display"], ["Title Large", "titleLarge"], ["Title", "title"], ["Subtitle", "subtitle"],
                        ["Body Large", "bodyLarge"], ["Body Strong", "bodyStrong"], ["Body", "body"], ["Caption", "caption"]]
        const card = findChild(page, "typographyCard")
        const texts = Array.prototype.filter.call(card.contentColumn.children, child => child.objectName.startsWith("typography "))
        compare(texts.map(text => text.text), tokens.map(token => token[0]))
        for (const [label, token] of tokens) {
            const text = findChild(card, "typography " + label)
            compare(text.font.pixelSize, Theme.font[token].pixelSize, label)
            compare(text.font.weight, Theme.font[token].weight, label)
        }
    }

    // Hiding a button ends its loading state; the showcase keeps it loading across a hide and show.
    function test_loading_buttons_stay_loading_after_the_page_hides() {
        const page = makePage()
        page.visible = false
        page.visible = true
        for (const name of ["fillLoading", "outlineLoading", "textLoading"]) {
            const button = findChild(page, name)
            compare(button.loading, true, name)
            verify(findChild(button, "throbber"), name + " shows its throbber")
        }
    }

    function test_avatar_follows_the_profile_address() {
        const page = makePage()
        hostFake.setReply("SyncSetupGetStoredAccounts", JSON.stringify([[{ "email": "zoe@x.org", "isVerified": true }]]))
        hostFake.pushEvent("sync-status-changed", '[{"signedIn":true}]')
        const avatar = findChild(page, "profileAvatar")
        tryCompare(findChild(avatar, "glyph"), "text", "Z")
        hostFake.pushEvent("sync-status-changed", '[{"signedIn":false}]')
        tryCompare(findChild(avatar, "glyph"), "text", "A")
    }
}
