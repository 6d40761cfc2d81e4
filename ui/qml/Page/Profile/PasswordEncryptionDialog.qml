import QtQuick
import QtQuick.Templates as T
import Atom 1.0
import DesignSystem 1.0
import SettingsEntities 1.0

// Asked before password sync starts on an account without enhanced encryption.
SettingsDialog {
    id: dialog

    signal acceptedWithEncryption(bool enabled)

    objectName: "passwordEncryptionDialog"
    title: "Passwords sync"
    profileRelated: true
    closePolicy: T.Popup.NoAutoClose

    onAboutToShow: encryptionBox.checked = true

    Column {
        width: parent ? parent.width : implicitWidth

        DSText {
            width: parent.width
            bottomPadding: 12
            text: "Enable enhanced encryption to increase protection and keep your synced passwords safe."
            color: Theme.color.base700
        }

        DSCheckBox {
            id: encryptionBox
            objectName: "enhancedEncryptionBox"
            text: qtApp.i18n("check_Enhanced_encryption_settings_profile")
            pref: null
        }
    }

    footerItems: [
        OutlineButton {
            objectName: "passwordEncryptionCancelButton"
            text: qtApp.i18n("cancel")
            onClicked: dialog.reject()
        },
        FillButton {
            objectName: "passwordEncryptionSyncButton"
            text: "Sync"
            onClicked: {
                const enabled = encryptionBox.checked
                dialog.accept()
                dialog.acceptedWithEncryption(enabled)
            }
        }
    ]
}
