import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Atom 1.0
import DesignSystem 1.0
import SettingsEntities 1.0

// Asks for the key phrase on a device that does not know it.
SettingsDialog {
    id: dialog

    readonly property int wordCount: 7
    readonly property var words: splitWords(field.text)

    signal checkKeyPhrase(var keyPhrase)
    signal forgotKeyPhrase()

    // Any run of white space separates two words; letter case stays as typed.
    function splitWords(text) {
        const single = String(text).replace(/\s+/g, " ").trim()
        return single === "" ? [] : single.split(" ")
    }

    function showKeyPhraseError() {
        field.error = "Key phrase is incorrect"
        confirmButton.loading = false
    }

    function unlockButtons() {
        confirmButton.loading = false
    }

    objectName: "enterKeyPhraseDialog"
    title: "Enter key phrase"
    profileRelated: true
    closePolicy: T.Popup.NoAutoClose

    onAboutToShow: {
        field.clear()
        field.error = ""
    }

    Column {
        width: parent ? parent.width : implicitWidth
        spacing: 16

        DSText {
            width: parent.width
            text: qtApp.i18n("label_To_sync_passwords_type_encryption")
            color: Theme.color.base700
        }

        DSTextEdit {
            id: field
            objectName: "keyPhraseField"
            width: parent.width
            hint: dialog.words.length + "/" + dialog.wordCount
            onTextChanged: field.error = ""
        }
    }

    footer: T.Control {
        padding: 24
        topPadding: 40
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding

        contentItem: RowLayout {
            spacing: 8

            TextButton {
                objectName: "forgotKeyPhraseButton"
                text: qtApp.i18n("link_Forgot_key_phrase_encryption")
                enabled: !confirmButton.loading
                onClicked: dialog.forgotKeyPhrase()
            }

            Item {
                Layout.fillWidth: true
            }

            FillButton {
                id: confirmButton
                objectName: "keyPhraseConfirmButton"
                text: qtApp.i18n("confirm")
                enabled: dialog.words.length === dialog.wordCount
                onClicked: {
                    // Still enabled while the host checks: a second press must not ask twice.
                    if (confirmButton.loading)
                        return
                    confirmButton.loading = true
                    dialog.checkKeyPhrase(dialog.words)
                }
            }

            OutlineButton {
                objectName: "keyPhraseCancelButton"
                text: qtApp.i18n("cancel")
                enabled: !confirmButton.loading
                onClicked: dialog.reject()
            }
        }
    }
}
