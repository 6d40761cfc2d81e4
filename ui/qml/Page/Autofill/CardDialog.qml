import QtQuick
import Atom 1.0
import DesignSystem 1.0
import SettingsEntities 1.0

// Adds or edits a payment card. The expiry is chosen from twelve months and twenty years from
// this one; an edited card's own year stays among them even when it is outside that span, so
// changing only the name never loses the expiry. A month that matches no entry opens with that box
// empty, and saves it empty.
SettingsDialog {
    id: dialog

    // The card being edited, or null for a new one.
    property var card: null
    readonly property var months: ["01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"]
    readonly property var years: {
        const first = new Date().getFullYear()
        let list = []
        for (let i = 0; i < 20; ++i)
            list.push(String(first + i))
        const own = card ? text(card.expirationYear) : ""
        if (own === "" || list.includes(own))
            return list
        return Number(own) < first ? [own].concat(list) : list.concat([own])
    }
    readonly property alias numberField: numberField
    readonly property alias nameField: nameField
    readonly property alias nicknameField: nicknameField
    readonly property alias monthCombo: monthCombo
    readonly property alias yearCombo: yearCombo

    signal saveRequested(var card)

    function text(value) {
        return value === undefined || value === null ? "" : String(value)
    }

    function fill() {
        numberField.text = card ? text(card.cardNumber) : ""
        nameField.text = card ? text(card.name) : ""
        nicknameField.text = card ? text(card.nickname) : ""
        monthCombo.currentIndex = card ? months.indexOf(text(card.expirationMonth)) : 0
        yearCombo.currentIndex = card ? years.indexOf(text(card.expirationYear)) : 0
    }

    function cardToSave() {
        return {
            "guid": card ? text(card.guid) : "",
            "name": nameField.text,
            "cardNumber": numberField.text,
            "expirationMonth": monthCombo.currentText,
            "expirationYear": yearCombo.currentText,
            "nickname": nicknameField.text
        }
    }

    objectName: "cardDialog"
    title: qtApp.i18n(card ? "editCreditCardTitle" : "addCreditCardTitle")
    onAboutToShow: fill()

    Column {
        width: parent ? parent.width : implicitWidth
        spacing: 20

        DSTextInput {
            id: numberField
            objectName: "cardNumberField"
            width: parent.width
            title: qtApp.i18n("creditCardNumber")
        }

        Column {
            spacing: 8

            DSText {
                text: qtApp.i18n("creditCardExpiration")
                font: Qt.font({ "family": Theme.font.caption.family,
                                "pixelSize": Theme.font.caption.pixelSize, "weight": 60 })
                color: Theme.color.base700
            }

            Row {
                spacing: 8

                DSComboBox {
                    id: monthCombo
                    objectName: "monthCombo"
                    width: 70
                    model: dialog.months
                }
                DSComboBox {
                    id: yearCombo
                    objectName: "yearCombo"
                    width: 100
                    model: dialog.years
                }
            }
        }

        DSTextInput {
            id: nameField
            objectName: "cardNameField"
            width: parent.width
            title: qtApp.i18n("creditCardName")
        }

        DSTextInput {
            id: nicknameField
            objectName: "cardNicknameField"
            width: parent.width - maxLenWidth - 12
            title: qtApp.i18n("creditCardNickname")
            maximumLength: 25
            showMaxLength: true
        }

        DSText {
            width: parent.width
            text: qtApp.i18n("savedToThisDeviceOnly")
            color: Theme.color.base700
        }
    }

    footerItems: [
        FillButton {
            objectName: "cardSaveButton"
            text: qtApp.i18n(dialog.card ? "save" : "add")
            enabled: numberField.text !== ""
            onClicked: {
                dialog.saveRequested(dialog.cardToSave())
                dialog.close()
            }
        },
        OutlineButton {
            objectName: "cardCancelButton"
            text: qtApp.i18n("cancel")
            onClicked: dialog.close()
        }
    ]
}
