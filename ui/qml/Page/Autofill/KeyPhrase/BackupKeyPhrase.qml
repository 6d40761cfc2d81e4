import QtQuick
import QtQuick.Templates as T
import Atom 1.0
import DesignSystem 1.0
import SettingsEntities 1.0

// Shows a new key phrase for the user to write down before it is checked.
SettingsDialog {
    id: dialog

    property var words: []
    readonly property string wordsString: words.join(" ")

    function openWith(newWords) {
        dialog.words = newWords
        dialog.open()
    }

    objectName: "backupKeyPhraseDialog"
    title: "Backup key phrase"
    profileRelated: true
    closePolicy: T.Popup.NoAutoClose

    onAboutToShow: writtenDownBox.checked = false

    function copyKeyPhrase() {
        clipboardWriter.text = dialog.wordsString
        clipboardWriter.selectAll()
        clipboardWriter.copy()
        clipboardWriter.text = ""
    }

    Column {
        width: parent ? parent.width : implicitWidth
        spacing: 12

        // No clipboard type in QML: a hidden editor copies the text as a user's copy does. Inside
        // the column, so the dialog still sizes itself to its one content item.
        TextEdit {
            id: clipboardWriter
            visible: false
            textFormat: TextEdit.PlainText
        }

        DSText {
            id: copyText
            objectName: "backupCopyText"
            width: parent.width
            textFormat: Text.RichText
            color: Theme.color.base700
            text: TextComponents.escaped("Write down these words in the correct order or ")
                  + copyText.link("copy key phrase", "copyKey") + ".<br>"
                  + TextComponents.escaped("Store it securely!")
            onLinkActivated: link => {
                if (link === "copyKey")
                    dialog.copyKeyPhrase()
            }
        }

        Row {
            width: parent.width
            spacing: 8

            TintImage {
                id: warningSign
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                source: Theme.icon.alertSign
                color: Theme.icon.defaultFill
            }

            // Wraps inside the dialog's content edge, however long the translation.
            DSText {
                objectName: "backupWarningText"
                width: parent.width - warningSign.width - parent.spacing
                text: qtApp.i18n("label_Do_not_lose_sync_profile")
                color: Theme.color.base700
            }
        }

        Flow {
            objectName: "backupWords"
            width: parent.width
            spacing: 8
            topPadding: 8
            bottomPadding: 8

            Repeater {
                model: dialog.words

                WordTag {
                    required property int index
                    required property var modelData
                    objectName: "backupWord" + (index + 1)
                    num: index + 1
                    word: String(modelData)
                }
            }
        }

        DSCheckBox {
            id: writtenDownBox
            objectName: "backupWrittenDownBox"
            text: qtApp.i18n("check_I_have_writen_sync_profile")
            textColor: Theme.color.base700
            pref: null
        }
    }

    footerItems: [
        OutlineButton {
            objectName: "backupCancelButton"
            text: qtApp.i18n("cancel")
            onClicked: dialog.reject()
        },
        FillButton {
            objectName: "backupContinueButton"
            text: qtApp.i18n("continue")
            enabled: writtenDownBox.checked
            onClicked: dialog.accept()
        }
    ]
}
