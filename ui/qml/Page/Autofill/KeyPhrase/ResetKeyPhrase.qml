import QtQuick
import QtQuick.Templates as T
import Atom 1.0
import DesignSystem 1.0
import SettingsEntities 1.0

// The way out of a forgotten key phrase: the host drops the encrypted passwords and the key.
SettingsDialog {
    id: dialog

    signal keyPhraseResetRequested()

    function unlockButtons() {
        resetButton.loading = false
    }

    objectName: "resetKeyPhraseDialog"
    title: "Reset key phrase"
    profileRelated: true
    closePolicy: T.Popup.NoAutoClose

    DSText {
        id: warning
        objectName: "resetKeyPhraseText"
        width: parent ? parent.width : implicitWidth
        textFormat: Text.RichText
        color: Theme.color.base700
        text: TextComponents.escaped("Please keep in mind that reset will ")
              + warning.accent("delete all synced passwords")
              + TextComponents.escaped(" from our servers. You can restore them later from corresponding websites one by one.")
    }

    footerItems: [
        OutlineButton {
            objectName: "resetKeyPhraseCancelButton"
            text: qtApp.i18n("cancel")
            enabled: !resetButton.loading
            onClicked: dialog.reject()
        },
        FillButton {
            id: resetButton
            objectName: "resetKeyPhraseButton"
            text: "Reset"
            colorMode: FillButton.BaseColor.Red
            onClicked: {
                resetButton.loading = true
                dialog.keyPhraseResetRequested()
            }
        }
    ]
}
