import QtQuick
import QtQuick.Templates as T
import ApiEntities 1.0
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0
import SettingsEntities 1.0

// Adds or edits an address. The fields come from the host's address format of the chosen country;
// when an address is edited they take its values once the format has arrived. Until then they
// are empty and Save waits: what an earlier edit left in them must never be saved under this
// address's id.
SettingsDialog {
    id: dialog

    property AutofillApi api: null
    // The address being edited, or null for a new one.
    property var address: null
    // The countries as the combo box lists them; a separator shows as a line of dashes.
    property var countries: []
    // The rows of the country's format: each a list of {field, fieldName}.
    property var fieldRows: []
    // The chosen country's place in the list; the combo box follows it, and a new country list
    // (which the box answers by choosing its first entry) does not change it.
    property int selectedIndex: -1
    readonly property string countryCode: selectedIndex >= 0 && selectedIndex < countries.length
                                          ? countries[selectedIndex].countryCode : ""
    readonly property alias countryCombo: countryCombo
    readonly property alias phoneField: phoneField
    readonly property alias emailField: emailField
    // The country an edit asked for before the country list arrived.
    property string pendingCountryCode
    // False while an edited address waits for its country's format, which brings its values.
    property bool holdsOwnValues: true

    readonly property string countryType: "ADDRESS_HOME_COUNTRY"
    readonly property string phoneType: "PHONE_HOME_WHOLE_NUMBER"
    readonly property string emailType: "EMAIL_ADDRESS"

    function isSeparator(country) {
        return !(country && country.name)
    }

    // A country with a name is listed under it and chosen by its code, which the form asks the
    // format for and saves: one whose name or code is no text is left out, rather than listed as
    // "49" or saved as "null".
    function isListable(country) {
        return isSeparator(country) || ReplyShape.fits(country, { "name": "text", "countryCode": "text" })
    }

    function setCountries(list) {
        countries = ReplyShape.passing(ReplyShape.listIn(list, "Country list"), isListable, "Country list")
            .map(country => isSeparator(country)
                 ? { "name": "------", "countryCode": "", "separator": true }
                 : { "name": country.name, "countryCode": country.countryCode, "separator": false })
        countryCombo.currentIndex = selectedIndex
        if (pendingCountryCode !== "")
            selectCountry(pendingCountryCode)
    }

    function indexOfCountry(code) {
        return countries.findIndex(country => !country.separator && country.countryCode === code)
    }

    // Clearing first makes a change even for the same country, so its fields are built again.
    function selectCountry(code) {
        selectedIndex = -1
        const index = indexOfCountry(code)
        pendingCountryCode = index < 0 && countries.length === 0 ? code : ""
        selectedIndex = index
    }

    function fieldValue(type) {
        if (!address || !api)
            return ""
        const value = api.address.findFieldValue(address.fields, type)
        return value === undefined || value === null ? "" : String(value)
    }

    function clearFields() {
        generatedFields().forEach(field => field.text = "")
        phoneField.text = ""
        emailField.text = ""
    }

    function openForNew() {
        address = null
        holdsOwnValues = true
        pendingCountryCode = ""
        selectedIndex = -1
        clearFields()
        open()
    }

    function openForEdit(edited) {
        address = edited
        holdsOwnValues = false
        clearFields()
        const code = api ? api.address.findFieldValue(edited.fields, countryType) : undefined
        console.assert(code !== undefined, "The address has no country")
        if (code === undefined) {
            pendingCountryCode = ""
            selectedIndex = -1
        } else {
            selectCountry(String(code))
        }
        open()
    }

    function requestComponents() {
        if (countryCode === "" || !api)
            return
        const asked = countryCode
        api.address.getAddressComponents(asked, components => {
            if (dialog && dialog.countryCode === asked)
                dialog.takeComponents(components)
        })
    }

    // The rows of a format reply, each a list of fields; a reply that is not a list of rows is
    // refused whole and builds no field.
    function rowsOf(components) {
        if (ReplyShape.fits(components, { "components": ReplyShape.listOf({ "row": "list" }) }))
            return components.components.map(entry => entry.row)
        ReplyShape.reportRefused("Address format", "not a list of rows")
        return []
    }

    // A field of another shape is left out of its row; the rest of the format still shows.
    function takeComponents(components) {
        const kept = ReplyShape.fittingInEach(rowsOf(components), { "field": "text", "fieldName": "text?" },
                                              "Address format", "fields")
        fieldRows = kept.map(row => row.map(field => ({
            "field": field.field,
            "fieldName": field.fieldName ?? ""
        })))
        if (!address)
            return
        generatedFields().forEach(field => field.text = fieldValue(field.fieldType))
        phoneField.text = fieldValue(phoneType)
        emailField.text = fieldValue(emailType)
        holdsOwnValues = true
    }

    // Row by row, left to right.
    function generatedFields() {
        let fields = []
        for (let r = 0; r < rowsRepeater.count; ++r) {
            const row = rowsRepeater.itemAt(r) as AddressFieldRow
            if (!row)
                continue
            for (let f = 0; f < row.fieldCount; ++f) {
                const field = row.fieldAt(f)
                if (field)
                    fields.push(field)
            }
        }
        return fields
    }

    function addressToSave() {
        let fields = generatedFields().map(field => ({ "type": field.fieldType, "value": field.text }))
        fields.push({ "type": phoneType, "value": phoneField.text })
        fields.push({ "type": emailType, "value": emailField.text })
        let saved = { "fields": fields }
        if (address)
            saved.guid = address.guid
        fields.push({ "type": countryType, "value": countryCode })
        return saved
    }

    function save() {
        if (api)
            api.address.save(addressToSave())
        close()
    }

    objectName: "addressDialog"
    title: qtApp.i18n(address ? "editAddressTitle" : "addAddressTitle")
    leftPadding: 0
    rightPadding: 0
    bottomPadding: 20
    onCountryCodeChanged: requestComponents()
    onSelectedIndexChanged: countryCombo.currentIndex = selectedIndex

    Item {
        width: parent ? parent.width : implicitWidth
        implicitHeight: 400 + 2

        Rectangle {
            objectName: "topLine"
            width: parent.width
            height: 1
            color: scroller.contentY > 0 ? Theme.color.base300 : "transparent"
        }

        FlickableColumn {
            id: scroller
            objectName: "addressScroller"
            y: 1
            width: parent.width
            height: 400
            clip: true
            scrollBarPolicy: T.ScrollBar.AlwaysOn

            Column {
                width: scroller.width
                leftPadding: 24
                rightPadding: 24
                spacing: 20

                Column {
                    spacing: 8

                    DSText {
                        text: qtApp.i18n("addressCountry")
                        font: Qt.font({ "family": Theme.font.caption.family,
                                        "pixelSize": Theme.font.caption.pixelSize, "weight": 60 })
                        color: Theme.color.base700
                    }

                    DSComboBox {
                        id: countryCombo
                        objectName: "countryCombo"
                        width: 264
                        scrollBarPolicy: T.ScrollBar.AlwaysOn
                        model: dialog.countries
                        textRole: "name"
                        valueRole: "countryCode"
                        currentIndex: -1
                        onActivated: index => dialog.selectedIndex = index
                        delegate: CountryEntry {
                            required property var modelData
                            required property int index
                            text: modelData.name
                            separator: modelData.separator
                            highlighted: countryCombo.highlightedIndex === index
                        }
                    }
                }

                Column {
                    width: parent.width - 48
                    spacing: 20

                    Repeater {
                        id: rowsRepeater
                        model: dialog.fieldRows
                        delegate: AddressFieldRow {
                            required property var modelData
                            fields: modelData
                        }
                    }
                }

                Row {
                    width: parent.width - 48
                    spacing: 16

                    DSTextInput {
                        id: phoneField
                        objectName: "phoneField"
                        width: 120
                        title: qtApp.i18n("addressPhone")
                    }
                    DSTextInput {
                        id: emailField
                        objectName: "emailField"
                        width: parent.width - 120 - 16
                        title: qtApp.i18n("addressEmail")
                    }
                }
            }
        }

        Rectangle {
            objectName: "bottomLine"
            y: 401
            width: parent.width
            height: 1
            color: scroller.contentY + scroller.height < scroller.contentHeight ? Theme.color.base300 : "transparent"
        }
    }

    footerItems: [
        FillButton {
            objectName: "addressSaveButton"
            text: qtApp.i18n(dialog.address ? "save" : "add")
            enabled: dialog.countryCode !== "" && dialog.holdsOwnValues
            onClicked: dialog.save()
        },
        OutlineButton {
            objectName: "addressCancelButton"
            text: qtApp.i18n("cancel")
            onClicked: dialog.close()
        }
    ]

    Component.onCompleted: {
        if (api)
            api.address.getCountryList(list => {
                if (dialog)
                    dialog.setCountries(list)
            })
    }
}
