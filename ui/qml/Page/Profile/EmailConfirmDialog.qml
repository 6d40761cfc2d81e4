import QtQuick
import Atom 1.0
import DesignSystem 1.0
import SettingsEntities 1.0

// An account operation that cannot be undone: it goes ahead only when the user types the account's
// e-mail address exactly. An empty field confirms nothing, so while the address is unknown nothing
// typed can confirm and the dialog says why.
SettingsDialog {
    id: dialog

    property string email
    property string explanation
    property string confirmText
    // The typed text was compared and refused; the next change of the text lifts it.
    property bool refused: false
    readonly property bool emailKnown: email !== ""

    signal confirmed()

    // Bold red; the text is escaped, the result is markup.
    function accent(text) {
        return "<font color=\"" + String(Theme.color.red900) + "\"><b>" + TextComponents.escaped(text) + "</b></font>"
    }

    function tryConfirm() {
        if (field.text === dialog.email) {
            dialog.accept()
            dialog.confirmed()
        } else {
            field.error = "Please enter a valid email"
            dialog.refused = true
        }
    }

    profileRelated: true

    onRejected: field.clear()

    Column {
        width: parent ? parent.width : implicitWidth
        spacing: 16

        DSText {
            objectName: "emailConfirmExplanation"
            width: parent.width
            textFormat: Text.RichText
            text: dialog.explanation
            color: Theme.color.base700
        }

        DSTextInput {
            id: field
            objectName: "emailConfirmField"
            width: parent.width
            placeholder: qtApp.i18n("IDS_FEEDBACK_USER_EMAIL_LABEL")
            hint: dialog.email
            clearOnHide: true
            onTextChanged: {
                field.error = ""
                dialog.refused = false
            }
        }

        DSText {
            objectName: "emailUnknownText"
            width: parent.width
            visible: !dialog.emailKnown
            text: "Your account's e-mail address is not known yet, so this cannot be confirmed now. Try again later."
            color: Theme.color.base700
        }
    }

    footerItems: [
        OutlineButton {
            objectName: "emailConfirmCancelButton"
            text: qtApp.i18n("cancel")
            onClicked: dialog.reject()
        },
        FillButton {
            id: confirmButton
            objectName: "emailConfirmButton"
            text: dialog.confirmText
            colorMode: FillButton.BaseColor.Red
            enabled: dialog.emailKnown && field.text !== "" && !dialog.refused
            onClicked: dialog.tryConfirm()
        }
    ]
}
