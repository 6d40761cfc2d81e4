import QtQuick
import Atom 1.0
import SettingsEntities 1.0

// A reset goes by e-mail to the profile's account: signed out, there is no address to send to.
SettingsDialog {
    id: dialog

    objectName: "passcodeResetUnavailableDialog"
    title: qtApp.i18n("label_Passcode_reset_passcode_header")

    DSText {
        width: parent ? parent.width : implicitWidth
        textFormat: Text.PlainText
        text: qtApp.i18n("label_You_can_not_reset_passcode_settings")
    }

    footerItems: [
        FillButton {
            objectName: "passcodeResetUnavailableOkButton"
            text: qtApp.i18n("ok")
            onClicked: dialog.close()
        }
    ]
}
