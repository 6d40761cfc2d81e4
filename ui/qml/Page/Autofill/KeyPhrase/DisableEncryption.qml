import QtQuick
import QtQuick.Templates as T
import Atom 1.0
import DesignSystem 1.0
import SettingsEntities 1.0

// Turns enhanced encryption of the synced passwords off.
SettingsDialog {
    id: dialog

    signal disableEncryptionClicked()

    function unlockButtons() {
        disableButton.loading = false
    }

    objectName: "disableEncryptionDialog"
    title: "Disable enhanced encryption"
    profileRelated: true
    closePolicy: T.Popup.NoAutoClose

    DSText {
        width: parent ? parent.width : implicitWidth
        text: qtApp.i18n("label_Please_keep_in_mind_sync_encryption")
        color: Theme.color.base700
    }

    footerItems: [
        OutlineButton {
            objectName: "disableEncryptionCancelButton"
            text: qtApp.i18n("cancel")
            enabled: !disableButton.loading
            onClicked: dialog.reject()
        },
        FillButton {
            id: disableButton
            objectName: "disableEncryptionButton"
            text: qtApp.i18n("disable")
            colorMode: FillButton.BaseColor.Red
            onClicked: {
                disableButton.loading = true
                dialog.disableEncryptionClicked()
            }
        }
    ]
}
