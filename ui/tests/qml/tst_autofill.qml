import QtQuick
import QtQuick.Controls.Basic
import QtTest
import ApiEntities 1.0
import Page.Autofill 1.0
import TestLog 1.0

TestCase {
    id: testCase
    name: "AutofillPages"
    when: windowShown
    // A test case is hidden by default; the pages need a shown parent to take input.
    visible: true
    width: 800
    height: 1200

    AutofillApi {
        id: autofillApi
    }

    Component {
        id: paymentComponent
        PaymentPage {
            width: 680
            api: autofillApi
        }
    }

    Component {
        id: addressComponent
        AddressPage {
            width: 680
            api: autofillApi
        }
    }

    Component {
        id: autofillComponent
        AutofillPage {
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

    function lastData() {
        return JSON.parse(hostFake.sent[hostFake.sent.length - 1]).data
    }

    function sentNamed(name) {
        return hostFake.sent.filter(text => JSON.parse(text).data.func_name === name)
    }

    function extCall(name, argsText, callbackId) {
        return '{"data":{"args":' + argsText + ',"callback_id":' + callbackId + ',"func_name":"' + name
                + '","type":"extFunctionCall"},"receiver":"settings"}'
    }

    function pushPref(key, value) {
        hostFake.exec(JSON.stringify({ "receiver": "prefs", "data": { "type": "preferenceResponse", "callback_id": key, "args": [value] } }))
    }

    readonly property string card: '{"guid":"c1","name":"Ann","cardNumber":"4111","expirationMonth":"04","expirationYear":"2027","metadata":{"summaryLabel":"Visa 1111"}}'

    function paymentPage(cardsJson) {
        hostFake.clear()
        hostFake.setReply("autofillPrivate.getCreditCardList", "[" + cardsJson + "]")
        const page = createTemporaryObject(paymentComponent, testCase)
        tryVerify(() => page.cards.length === JSON.parse(cardsJson).length)
        return page
    }

    function openCardDialog(page, button) {
        mouseClick(button)
        const dialog = () => findChild(page, "cardDialog")
        tryVerify(() => dialog() !== null && dialog().opened, 20000)
        return dialog()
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

    function cardLines(page) {
        return linesOf(findChild(page, "cardList"), "cardLine")
    }

    function test_card_list_shows_label_and_expiry() {
        const page = paymentPage("[" + card + ',{"guid":"c2","expirationMonth":"05","metadata":{"summaryLabel":"<b>MC</b>"}}]')
        const lines = cardLines(page)
        compare(lines.map(line => findChild(line, "cardLabel").text + "|" + findChild(line, "cardExpiry").text),
                ["Visa 1111|04/2027", "<b>MC</b>|"])
        verify(!findChild(page, "noCardsRow").visible)
    }

    function test_add_buttons_follow_their_save_switches_data() {
        return [
            { tag: "cards", component: paymentComponent, pref: "autofill.credit_card_enabled", button: "addCardButton" },
            { tag: "addresses", component: addressComponent, pref: "autofill.profile_enabled", button: "addAddressButton" },
        ]
    }

    function test_add_buttons_follow_their_save_switches(data) {
        hostFake.clear()
        const page = createTemporaryObject(data.component, testCase)
        const button = findChild(page, data.button)
        pushPref(data.pref, false)
        verify(!button.visible)
        pushPref(data.pref, true)
        verify(button.visible)
    }

    function test_new_card_sends_an_empty_guid_and_the_first_month_of_this_year() {
        const page = paymentPage("[]")
        verify(findChild(page, "noCardsRow").visible)
        pushPref("autofill.credit_card_enabled", true)
        const dialog = openCardDialog(page, findChild(page, "addCardButton"))
        const year = new Date().getFullYear()
        compare(dialog.yearCombo.count, 20)
        compare([dialog.yearCombo.textAt(0), dialog.yearCombo.textAt(19)], [String(year), String(year + 19)])
        compare(dialog.monthCombo.count, 12)
        verify(!findChild(dialog, "cardSaveButton").enabled, "no card without a number")
        dialog.numberField.text = "5500"
        dialog.nameField.text = "Bo"
        mouseClick(findChild(dialog, "cardSaveButton"))
        compare(hostFake.sent[hostFake.sent.length - 1], extCall("autofillPrivate.saveCreditCard",
            '[{"cardNumber":"5500","expirationMonth":"01","expirationYear":"' + year + '","guid":"","name":"Bo","nickname":""}]',
            lastData().callback_id))
    }

    // Only the name changes: the card keeps its expiry year, also one outside the twenty years
    // the box offers; a month that is no month is sent empty.
    function test_edited_card_keeps_its_guid_and_its_expiry_year_data() {
        const next = String(new Date().getFullYear() + 1)
        return [
            { tag: "year offered", month: "04", year: next, sentMonth: "04", yearIndex: 1 },
            { tag: "past year, impossible month", month: "13", year: "1999", sentMonth: "", yearIndex: 0 },
            { tag: "year past the offered ones", month: "12", year: "2199", sentMonth: "12", yearIndex: 20 },
        ]
    }

    function test_edited_card_keeps_its_guid_and_its_expiry_year(data) {
        const page = paymentPage('[{"guid":"c9","name":"Ann","cardNumber":"4111","expirationMonth":"' + data.month
                                 + '","expirationYear":"' + data.year + '","metadata":{"summaryLabel":"Visa"}}]')
        const line = cardLines(page)[0]
        mouseClick(findChild(line, "cardMoreButton"))
        const menu = findChild(page, "cardMenu")
        tryVerify(() => menu.opened, 20000)
        const dialogItem = findChild(menu, "editItem")
        mouseClick(dialogItem)
        const dialog = () => findChild(page, "cardDialog")
        tryVerify(() => dialog() !== null && dialog().opened, 20000)
        compare(dialog().yearCombo.currentIndex, data.yearIndex)
        compare(dialog().yearCombo.currentText, data.year)
        compare(dialog().nicknameField.text, "", "a missing nickname is empty")
        dialog().nameField.text = "Ann B"
        mouseClick(findChild(dialog(), "cardSaveButton"))
        compare(hostFake.sent[hostFake.sent.length - 1], extCall("autofillPrivate.saveCreditCard",
            '[{"cardNumber":"4111","expirationMonth":"' + data.sentMonth + '","expirationYear":"' + data.year
            + '","guid":"c9","name":"Ann B","nickname":""}]', lastData().callback_id))
        tryVerify(() => menu.entry === null, 1000, "the closed menu forgot its card")
    }

    function test_nickname_refuses_a_26th_character() {
        const page = paymentPage("[]")
        pushPref("autofill.credit_card_enabled", true)
        const dialog = openCardDialog(page, findChild(page, "addCardButton"))
        const field = dialog.nicknameField
        field.forceActiveFocus()
        for (let i = 0; i < 26; ++i)
            keyClick(Qt.Key_A)
        compare(field.text.length, 25)
        verify(field.maxLenWidth > 0)
        dialog.close()
    }

    // A card of the given members over the first card's, as a second card; an undefined member is
    // left out of the reply.
    function cardWith(members) {
        return JSON.stringify(Object.assign(JSON.parse(card), { "guid": "c3", "metadata": { "summaryLabel": "Visa 3333" } }, members))
    }

    // A card whose texts would not show as text (on its line or in its edit dialog) is left out of
    // the list in one log line; a missing one shows as nothing. A card list that is no list shows
    // no card, also in one line, whatever it showed before. The next good list still shows.
    function test_cards_or_their_list_of_the_wrong_shape_data() {
        const leftOut = "warning: Payment-card list: 1 entries of the wrong shape left out"
        const refused = "warning: Payment-card list refused: not a list"
        const withCard = bad => "[[" + bad + "," + card + "]]"
        return [
            { tag: "a null card", reply: withCard("null"), log: leftOut },
            { tag: "a null label", reply: withCard(cardWith({ "metadata": { "summaryLabel": null } })), log: leftOut },
            { tag: "a number for the label", reply: withCard(cardWith({ "metadata": { "summaryLabel": 7 } })), log: leftOut },
            { tag: "a text for the summary", reply: withCard(cardWith({ "metadata": "Visa 3333" })), log: leftOut },
            { tag: "a number for the month", reply: withCard(cardWith({ "expirationMonth": 4 })), log: leftOut },
            { tag: "a list for the year", reply: withCard(cardWith({ "expirationYear": ["2027"] })), log: leftOut },
            { tag: "a number for the card number", reply: withCard(cardWith({ "cardNumber": 4111 })), log: leftOut },
            { tag: "a null name and a number for the nickname", reply: withCard(cardWith({ "name": null, "nickname": 5 })), log: leftOut },
            { tag: "no label", reply: withCard(cardWith({ "metadata": {} })), shown: ["|04/2027", "Visa 1111|04/2027"] },
            { tag: "no summary", reply: withCard(cardWith({ "metadata": undefined })), shown: ["|04/2027", "Visa 1111|04/2027"] },
            { tag: "a null for the summary", reply: withCard(cardWith({ "metadata": null })), shown: ["|04/2027", "Visa 1111|04/2027"] },
            { tag: "a null month and no year", reply: withCard(cardWith({ "expirationMonth": null, "expirationYear": undefined })),
              shown: ["Visa 3333|", "Visa 1111|04/2027"] },
            { tag: "a null name and no nickname", reply: withCard(cardWith({ "name": null, "nickname": undefined })),
              shown: ["Visa 3333|04/2027", "Visa 1111|04/2027"] },
            { tag: "a null for the list", reply: "[null]", log: refused, shown: [] },
            { tag: "no arguments", reply: "[]", log: refused, shown: [] },
            { tag: "a record for the list", reply: "[" + card + "]", log: refused, shown: [] },
            { tag: "a text for the list", reply: '["Visa 1111"]', log: refused, shown: [] },
            { tag: "a list", reply: "[[" + card + "]]", shown: ["Visa 1111|04/2027"] },
        ]
    }

    // Each line's label and expiry as they read on the screen.
    function shownCards(page) {
        return cardLines(page).map(line => findChild(line, "cardLabel").text + "|" + findChild(line, "cardExpiry").text)
    }

    function answerCards(page, reply) {
        hostFake.setReply("autofillPrivate.getCreditCardList", reply)
        hostFake.pushEvent("autofillPrivate.onPersonalDataChanged", "[]")
        hostFake.releaseHeld()
    }

    function test_cards_or_their_list_of_the_wrong_shape(data) {
        const other = card.replace('"c1"', '"c2"').replace("Visa 1111", "Visa 2222")
        const page = paymentPage("[" + card + "," + other + "]")
        hostFake.hold("autofillPrivate.getCreditCardList")
        LogProbe.clear()
        answerCards(page, data.reply)
        compare(LogProbe.messages.filter(line => line.startsWith("warning: ")), data.log ? [data.log] : [])
        const shown = data.shown || ["Visa 1111|04/2027"]
        compare(page.cards.length, shown.length)
        tryVerify(() => cardLines(page).length === shown.length)
        compare(shownCards(page), shown)
        compare(findChild(page, "noCardsRow").visible, shown.length === 0)
        answerCards(page, "[[" + other + "]]")
        tryVerify(() => cardLines(page).length === 1)
        compare(shownCards(page), ["Visa 2222|04/2027"])
        compare(LogProbe.messages.filter(line => line.startsWith("warning: ")), data.log ? [data.log] : [])
    }

    function test_card_remove_sends_the_guid_and_the_event_reloads() {
        const page = paymentPage("[" + card + "]")
        const line = cardLines(page)[0]
        mouseClick(findChild(line, "cardMoreButton"))
        const menu = findChild(page, "cardMenu")
        tryVerify(() => menu.opened, 20000)
        mouseClick(findChild(menu, "removeItem"))
        compare(hostFake.sent[hostFake.sent.length - 1], extCall("autofillPrivate.removePaymentsEntity", '["c1"]', lastData().callback_id))
        hostFake.setReply("autofillPrivate.getCreditCardList", "[[]]")
        hostFake.pushEvent("autofillPrivate.onPersonalDataChanged", "[]")
        tryVerify(() => page.cards.length === 0)
        verify(findChild(page, "noCardsRow").visible)
    }

    readonly property string deAddress: '{"guid":"a1","fields":[{"type":"NAME_FULL","value":"Max"},{"type":"ADDRESS_HOME_STREET_ADDRESS","value":"Hauptstr. 1"},'
        + '{"type":"ADDRESS_HOME_CITY","value":"Berlin"},{"type":"ADDRESS_HOME_ZIP","value":"10115"},{"type":"PHONE_HOME_WHOLE_NUMBER","value":"+49 30"},'
        + '{"type":"EMAIL_ADDRESS","value":"max@example.de"},{"type":"ADDRESS_HOME_COUNTRY","value":"DE"}],'
        + '"metadata":{"summaryLabel":"Max","summarySublabel":", Hauptstr. 1"}}'
    readonly property string deComponents: '[{"components":[{"row":[{"field":"NAME_FULL","fieldName":"Name"}]},'
        + '{"row":[{"field":"ADDRESS_HOME_STREET_ADDRESS","fieldName":"Street"}]},'
        + '{"row":[{"field":"ADDRESS_HOME_ZIP","fieldName":"ZIP"},{"field":"ADDRESS_HOME_CITY","fieldName":"City"}]}]}]'

    readonly property string otherDeAddress: '{"guid":"a2","fields":[{"type":"NAME_FULL","value":"Eva"},{"type":"ADDRESS_HOME_STREET_ADDRESS","value":"Ring 9"},'
        + '{"type":"ADDRESS_HOME_CITY","value":"Bonn"},{"type":"ADDRESS_HOME_ZIP","value":"53111"},{"type":"ADDRESS_HOME_COUNTRY","value":"DE"}],'
        + '"metadata":{"summaryLabel":"Eva","summarySublabel":", Ring 9"}}'

    function addressPage(addressesJson) {
        const addresses = addressesJson || deAddress
        hostFake.clear()
        hostFake.setReply("autofillPrivate.getAddressList", "[[" + addresses + "]]")
        hostFake.setReply("autofillPrivate.getCountryList", '[[{"name":"Germany","countryCode":"DE"},{},{"name":"France","countryCode":"FR"}]]')
        hostFake.setReply("autofillPrivate.getAddressComponents", deComponents)
        const page = createTemporaryObject(addressComponent, testCase)
        tryVerify(() => page.addresses.length === JSON.parse("[" + addresses + "]").length)
        return page
    }

    function test_edited_address_fills_its_country_rows_and_saves_country_last() {
        const page = addressPage()
        const line = findChild(findChild(page, "addressList"), "addressLine")
        compare(findChild(line, "addressLabel").text + findChild(line, "addressSublabel").text, "Max, Hauptstr. 1")
        mouseClick(findChild(line, "addressMoreButton"))
        const menu = findChild(page, "addressMenu")
        tryVerify(() => menu.opened, 20000)
        mouseClick(findChild(menu, "editItem"))
        tryVerify(() => page.addressDialog !== null && page.addressDialog.opened, 20000)
        const dialog = page.addressDialog
        tryVerify(() => dialog.generatedFields().length === 4)
        compare(dialog.countryCombo.currentText, "Germany")
        compare(sentNamed("autofillPrivate.getAddressComponents").map(text => JSON.parse(text).data.args), [["DE"]])
        compare(dialog.fieldRows.length, 3)
        compare(dialog.generatedFields().map(field => field.title + "=" + field.text),
                ["Name=Max", "Street=Hauptstr. 1", "ZIP=10115", "City=Berlin"])
        compare([dialog.phoneField.text, dialog.emailField.text], ["+49 30", "max@example.de"])
        mouseClick(findChild(dialog, "addressSaveButton"))
        const saved = lastData()
        compare(saved.func_name, "autofillPrivate.saveAddress")
        compare(JSON.stringify(saved.args[0]), '{"fields":[{"type":"NAME_FULL","value":"Max"},{"type":"ADDRESS_HOME_STREET_ADDRESS","value":"Hauptstr. 1"},'
            + '{"type":"ADDRESS_HOME_ZIP","value":"10115"},{"type":"ADDRESS_HOME_CITY","value":"Berlin"},'
            + '{"type":"PHONE_HOME_WHOLE_NUMBER","value":"+49 30"},{"type":"EMAIL_ADDRESS","value":"max@example.de"},'
            + '{"type":"ADDRESS_HOME_COUNTRY","value":"DE"}],"guid":"a1"}')
    }

    function editAddressAt(page, index) {
        const lines = addressLines(page)
        mouseClick(findChild(lines[index], "addressMoreButton"))
        const menu = findChild(page, "addressMenu")
        tryVerify(() => menu.opened, 20000)
        mouseClick(findChild(menu, "editItem"))
        tryVerify(() => page.addressDialog !== null && page.addressDialog.opened, 20000)
        return page.addressDialog
    }

    function addressTexts(dialog) {
        return dialog.generatedFields().map(field => field.text).concat([dialog.phoneField.text, dialog.emailField.text])
    }

    // The second edit's format answer fails or is late: what the first edit showed must neither
    // stay on screen nor be saved under the second address's id.
    function test_edit_waits_for_its_own_values_data() {
        return [
            { tag: "format answer failed", slow: false },
            { tag: "format answer late", slow: true },
        ]
    }

    function test_edit_waits_for_its_own_values(data) {
        const page = addressPage(deAddress + "," + otherDeAddress)
        let dialog = editAddressAt(page, 0)
        tryCompare(dialog.phoneField, "text", "+49 30")
        mouseClick(findChild(dialog, "addressCancelButton"))
        tryVerify(() => !dialog.visible)

        if (data.slow)
            hostFake.hold("autofillPrivate.getAddressComponents")
        else
            hostFake.setFailure("autofillPrivate.getAddressComponents", '["offline"]')
        dialog = editAddressAt(page, 1)
        verify(addressTexts(dialog).every(text => text === ""), JSON.stringify(addressTexts(dialog)))
        verify(!findChild(dialog, "addressSaveButton").enabled)
        if (!data.slow) {
            dialog.close()
            return
        }
        hostFake.releaseHeld()
        tryVerify(() => findChild(dialog, "addressSaveButton").enabled)
        compare(addressTexts(dialog), ["Eva", "Ring 9", "53111", "Bonn", "", ""])
        mouseClick(findChild(dialog, "addressSaveButton"))
        const saved = lastData().args[0]
        compare(saved.guid, "a2")
        compare(saved.fields.map(field => field.value), ["Eva", "Ring 9", "53111", "Bonn", "", "", "DE"])
    }

    // Eva's address with the given summary record; an undefined one is left out of the reply.
    function evaWith(metadata) {
        return JSON.stringify({ "guid": "a2", "fields": [{ "type": "NAME_FULL", "value": "Eva" }, { "type": "ADDRESS_HOME_COUNTRY", "value": "DE" }],
                                "metadata": metadata })
    }

    // An address of the wrong shape is left out of the list in one log line, and so is one whose
    // summary would not show as its text; a reply that is no list shows no address, also in one
    // line. The one left can be edited, and the next good list still shows.
    function test_addresses_of_the_wrong_shape_data() {
        const leftOut = "warning: Address list: 1 entries of the wrong shape left out"
        const refused = "warning: Address list refused: not a list"
        return [
            { tag: "a null address", bad: "null", log: leftOut },
            { tag: "a number for an address", bad: "5", log: leftOut },
            { tag: "no id", bad: '{"fields":[{"type":"NAME_FULL","value":"Eve"}]}', log: leftOut },
            { tag: "a number for the id", bad: '{"guid":3,"fields":[]}', log: leftOut },
            { tag: "no field list", bad: '{"guid":"a3","fields":{"type":"NAME_FULL"}}', log: leftOut },
            { tag: "a null field", bad: '{"guid":"a3","fields":[null]}', log: leftOut },
            { tag: "a number for a field type", bad: '{"guid":"a3","fields":[{"type":1,"value":"Eve"}]}', log: leftOut },
            { tag: "a list for a field value", bad: '{"guid":"a3","fields":[{"type":"NAME_FULL","value":["Eve"]}]}', log: leftOut },
            { tag: "a null summary", bad: evaWith({ "summaryLabel": null, "summarySublabel": null }), log: leftOut },
            { tag: "a number for the label", bad: evaWith({ "summaryLabel": 7, "summarySublabel": ", Ring 9" }), log: leftOut },
            { tag: "a list for the sublabel", bad: evaWith({ "summaryLabel": "Eva", "summarySublabel": [", Ring 9"] }), log: leftOut },
            { tag: "a number for the summary", bad: evaWith(5), log: leftOut },
            { tag: "a text for the summary", bad: evaWith("Eva, Ring 9"), log: leftOut },
            { tag: "no summary", bad: evaWith(undefined), texts: ["", "Max, Hauptstr. 1"] },
            { tag: "a null for the summary", bad: evaWith(null), texts: ["", "Max, Hauptstr. 1"] },
            { tag: "no sublabel", bad: evaWith({ "summaryLabel": "Eva" }), texts: ["Eva", "Max, Hauptstr. 1"] },
            { tag: "well shaped", bad: otherDeAddress, texts: ["Eva, Ring 9", "Max, Hauptstr. 1"] },
            { tag: "a null for the list", reply: "[null]", log: refused, texts: [] },
            { tag: "no arguments", reply: "[]", log: refused, texts: [] },
            { tag: "a record for the list", reply: "[" + deAddress + "]", log: refused, texts: [] },
            { tag: "a text for the list", reply: '["a1"]', log: refused, texts: [] },
        ]
    }

    function warnings() {
        return LogProbe.messages.filter(line => line.startsWith("warning: "))
    }

    function addressLines(page) {
        return linesOf(findChild(page, "addressList"), "addressLine")
    }

    // Each line's summary as it reads on the screen.
    function shownSummaries(page) {
        return addressLines(page).map(line => findChild(line, "addressLabel").text + findChild(line, "addressSublabel").text)
    }

    function test_addresses_of_the_wrong_shape(data) {
        const texts = data.texts || ["Max, Hauptstr. 1"]
        hostFake.clear()
        hostFake.hold("autofillPrivate.getAddressList")
        hostFake.setReply("autofillPrivate.getAddressList", data.reply || "[[" + data.bad + "," + deAddress + "]]")
        hostFake.setReply("autofillPrivate.getCountryList", '[[{"name":"Germany","countryCode":"DE"}]]')
        hostFake.setReply("autofillPrivate.getAddressComponents", deComponents)
        const page = createTemporaryObject(addressComponent, testCase)
        LogProbe.clear()
        hostFake.releaseHeld()
        compare(warnings(), data.log ? [data.log] : [])
        compare(page.addresses.length, texts.length)
        tryVerify(() => addressLines(page).length === texts.length)
        compare(shownSummaries(page), texts)
        compare(findChild(page, "noAddressesRow").visible, texts.length === 0)
        if (texts.length > 0) {
            const dialog = editAddressAt(page, texts.length - 1)
            tryCompare(dialog.phoneField, "text", "+49 30")
            compare(dialog.generatedFields().map(field => field.text), ["Max", "Hauptstr. 1", "10115", "Berlin"])
            dialog.close()
        }
        hostFake.setReply("autofillPrivate.getAddressList", "[[" + deAddress + "," + otherDeAddress + "]]")
        hostFake.pushEvent("autofillPrivate.onPersonalDataChanged", "[]")
        hostFake.releaseHeld()
        compare(page.addresses.map(address => address.guid), ["a1", "a2"])
        tryVerify(() => addressLines(page).length === 2)
        compare(shownSummaries(page), ["Max, Hauptstr. 1", "Eva, Ring 9"])
        compare(warnings(), data.log ? [data.log] : [])
    }

    // A field of the wrong shape in the country's format is left out of the form in one log line;
    // a reply that is not a list of rows of fields is refused whole in one line and builds no
    // field. The next good format still shows.
    function test_format_fields_of_the_wrong_shape_data() {
        const leftOut = "warning: Address format: 1 fields of the wrong shape left out"
        const refused = "warning: Address format refused: not a list of rows"
        const name = '{"field":"NAME_FULL","fieldName":"Name"}'
        return [
            { tag: "a null field", bad: "null", log: leftOut },
            { tag: "a number for a field", bad: "5", log: leftOut },
            { tag: "no type", bad: '{"fieldName":"Company"}', log: leftOut },
            { tag: "a number for the type", bad: '{"field":4,"fieldName":"Company"}', log: leftOut },
            { tag: "a number for the title", bad: '{"field":"COMPANY_NAME","fieldName":4}', log: leftOut },
            { tag: "no title", bad: '{"field":"COMPANY_NAME"}', titles: ["", "Name"] },
            { tag: "well shaped", bad: '{"field":"COMPANY_NAME","fieldName":"Company"}', titles: ["Company", "Name"] },
            { tag: "a null for the format", reply: "[null]", log: refused, titles: [] },
            { tag: "no arguments", reply: "[]", log: refused, titles: [] },
            { tag: "a list for the format", reply: '[[{"row":[' + name + ']}]]', log: refused, titles: [] },
            { tag: "no rows", reply: '[{"rows":[{"row":[' + name + ']}]}]', log: refused, titles: [] },
            { tag: "a record for the rows", reply: '[{"components":{"row":[' + name + ']}}]', log: refused, titles: [] },
            { tag: "a null row", reply: '[{"components":[null,{"row":[' + name + ']}]}]', log: refused, titles: [] },
            { tag: "a record for a row's fields", reply: '[{"components":[{"row":' + name + '}]}]', log: refused, titles: [] },
        ]
    }

    function test_format_fields_of_the_wrong_shape(data) {
        const titles = data.titles || ["Name"]
        const page = addressPage()
        hostFake.hold("autofillPrivate.getAddressComponents")
        hostFake.setReply("autofillPrivate.getAddressComponents",
                          data.reply || '[{"components":[{"row":[' + data.bad + ',{"field":"NAME_FULL","fieldName":"Name"}]}]}]')
        let dialog = editAddressAt(page, 0)
        tryVerify(() => sentNamed("autofillPrivate.getAddressComponents").length === 1, 5000, "asked once the countries are there")
        LogProbe.clear()
        hostFake.releaseHeld()
        compare(warnings(), data.log ? [data.log] : [])
        tryVerify(() => dialog.generatedFields().length === titles.length)
        compare(dialog.generatedFields().map(field => field.title), titles)
        compare(dialog.generatedFields().map(field => field.text), titles.map(title => title === "Name" ? "Max" : ""))
        if (!data.reply)
            verify(findChild(dialog, "addressSaveButton").enabled)
        dialog.close()
        hostFake.setReply("autofillPrivate.getAddressComponents", deComponents)
        dialog = editAddressAt(page, 0)
        hostFake.releaseHeld()
        tryVerify(() => dialog.generatedFields().length === 4)
        compare(dialog.generatedFields().map(field => field.text), ["Max", "Hauptstr. 1", "10115", "Berlin"])
        compare(warnings(), data.log ? [data.log] : [])
        dialog.close()
    }

    // A country listed by its name whose name or code is no text is left out in one log line: the
    // code is what the form asks the format for and saves. An entry without a name stays a
    // separator. A country list that is no list offers no country, also in one line. The next
    // dialog's good list still shows.
    function test_countries_or_their_list_of_the_wrong_shape_data() {
        const leftOut = "warning: Country list: 1 entries of the wrong shape left out"
        const refused = "warning: Country list refused: not a list"
        const withFrance = bad => "[[" + bad + ',{"name":"France","countryCode":"FR"}]]'
        return [
            { tag: "a null code", reply: withFrance('{"name":"Germany","countryCode":null}'), log: leftOut, names: ["France"], codes: ["FR"] },
            { tag: "no code", reply: withFrance('{"name":"Germany"}'), log: leftOut, names: ["France"], codes: ["FR"] },
            { tag: "a number for the code", reply: withFrance('{"name":"Germany","countryCode":49}'), log: leftOut, names: ["France"], codes: ["FR"] },
            { tag: "a number for the name", reply: withFrance('{"name":49,"countryCode":"DE"}'), log: leftOut, names: ["France"], codes: ["FR"] },
            { tag: "a list for the name", reply: withFrance('{"name":["Germany"],"countryCode":"DE"}'), log: leftOut, names: ["France"], codes: ["FR"] },
            { tag: "no name", reply: withFrance('{"countryCode":"DE"}'), names: ["------", "France"], codes: ["", "FR"] },
            { tag: "a null name", reply: withFrance('{"name":null,"countryCode":null}'), names: ["------", "France"], codes: ["", "FR"] },
            { tag: "a null country", reply: withFrance("null"), names: ["------", "France"], codes: ["", "FR"] },
            { tag: "well shaped", reply: withFrance('{"name":"Germany","countryCode":"DE"}'), names: ["Germany", "France"], codes: ["DE", "FR"] },
            { tag: "a null for the list", reply: "[null]", log: refused },
            { tag: "no arguments", reply: "[]", log: refused },
            { tag: "a record for the list", reply: '[{"name":"Germany","countryCode":"DE"}]', log: refused },
            { tag: "a text for the list", reply: '["DE"]', log: refused },
            { tag: "a list", reply: '[[{"name":"Germany","countryCode":"DE"}]]', names: ["Germany"], codes: ["DE"] },
        ]
    }

    function test_countries_or_their_list_of_the_wrong_shape(data) {
        let page = addressPage()
        hostFake.hold("autofillPrivate.getCountryList")
        hostFake.setReply("autofillPrivate.getCountryList", data.reply)
        let dialog = page.dialog()
        LogProbe.clear()
        hostFake.releaseHeld()
        compare(warnings(), data.log ? [data.log] : [])
        compare(dialog.countries.map(country => country.name), data.names || [])
        compare(dialog.countries.map(country => country.countryCode), data.codes || [])
        compare(dialog.countryCombo.count, (data.names || []).length)
        hostFake.setReply("autofillPrivate.getCountryList", '[[{"name":"Germany","countryCode":"DE"},{},{"name":"France","countryCode":"FR"}]]')
        page = createTemporaryObject(addressComponent, testCase)
        dialog = page.dialog()
        hostFake.releaseHeld()
        compare(dialog.countries.map(country => country.name), ["Germany", "------", "France"])
        compare(warnings(), data.log ? [data.log] : [])
    }

    function test_new_address_starts_empty_without_a_country() {
        const page = addressPage()
        pushPref("autofill.profile_enabled", true)
        mouseClick(findChild(page, "addAddressButton"))
        tryVerify(() => page.addressDialog !== null && page.addressDialog.opened, 20000)
        const dialog = page.addressDialog
        tryVerify(() => dialog.countries.length === 3)
        compare(dialog.countries[1].name, "------", "a nameless country is a separator")
        compare(dialog.countryCombo.currentIndex, -1)
        verify(!findChild(dialog, "addressSaveButton").enabled)
        dialog.countryCombo.currentIndex = 2
        dialog.countryCombo.activated(2)
        tryVerify(() => dialog.generatedFields().length === 4)
        verify(dialog.generatedFields().every(field => field.text === ""))
        dialog.emailField.text = "a@b.fr"
        mouseClick(findChild(dialog, "addressSaveButton"))
        const fields = lastData().args[0].fields
        compare(lastData().args[0].guid, undefined)
        compare(fields.length, 7)
        compare(fields[5], { "type": "EMAIL_ADDRESS", "value": "a@b.fr" })
        compare(fields[6], { "type": "ADDRESS_HOME_COUNTRY", "value": "FR" })
    }

    function test_address_remove_reloads_on_the_answer() {
        const page = addressPage()
        hostFake.setReply("autofillPrivate.removeAddress", "[]")
        hostFake.setReply("autofillPrivate.getAddressList", "[[]]")
        mouseClick(findChild(findChild(findChild(page, "addressList"), "addressLine"), "addressMoreButton"))
        const menu = findChild(page, "addressMenu")
        tryVerify(() => menu.opened, 20000)
        mouseClick(findChild(menu, "removeItem"))
        compare(JSON.parse(sentNamed("autofillPrivate.removeAddress")[0]).data.args, ["a1"])
        tryVerify(() => page.addresses.length === 0)
        verify(findChild(page, "noAddressesRow").visible)
    }

    function test_autofill_rows_push_their_pages() {
        hostFake.clear()
        const stack = createTemporaryObject(stackComponent, testCase)
        stack.push(autofillComponent, { "stack": stack })
        const autofill = stack.currentItem
        tryVerify(() => !stack.busy)
        const rows = [["passwordsRow", "passwordPage"], ["paymentsRow", "paymentPage"], ["addressesRow", "addressPage"]]
        for (const [row, pageName] of rows) {
            mouseClick(findChild(autofill, row))
            tryVerify(() => stack.depth === 2 && stack.currentItem.objectName === pageName)
            stack.pop()
            tryVerify(() => stack.depth === 1 && !stack.busy)
        }
        autofill.navigateTo("passwords")
        tryVerify(() => stack.depth === 2 && stack.currentItem.objectName === "passwordPage")
        autofill.navigateTo("home")
        compare(stack.depth, 2, "other paths push nothing")
    }

    function test_payment_help_sends_its_button_click() {
        const page = paymentPage("[]")
        mouseClick(findChild(page, "paymentsHelpButton"))
        compare(hostFake.sent[hostFake.sent.length - 1], '{"data":{"func_name":"helpPayments","type":"buttonClick"},"receiver":"settings"}')
    }
}
