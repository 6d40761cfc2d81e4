import QtQuick
import Atom 1.0
import SettingsEntities 1.0

// After an e-mail reset the profile has no passcode: this offers to set a new one (accepted).
SettingsDialog {
    id: dialog

    objectName: "passcodeResetDialog"
    title: "Passcode has been reset"

    DSText {
        width: parent ? parent.width : implicitWidth
        text: "Protect your profile and set a new passcode."
        textFormat: Text.PlainText
    }

    footerItems: [
        FillButton {
            objectName: "passcodeResetSetButton"
            text: qtApp.i18n("label_Set_passcode_addittional_settings_passcode")
            onClicked: dialog.accept()
        },
        OutlineButton {
            objectName: "passcodeResetCancelButton"
            text: qtApp.i18n("cancel")
            onClicked: dialog.reject()
        }
    ]
}
