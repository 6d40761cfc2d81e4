import QtQuick
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0
import SettingsEntities 1.0

// Asks the host to mail a password-reset link, then says where it went.
SettingsDialog {
    id: dialog

    property string email
    property bool sent: false

    objectName: "resetPasswordDialog"
    title: qtApp.i18n("IDS_RESET_PASSWORD_BUTTON")
    profileRelated: true

    onAboutToShow: dialog.sent = false

    DSText {
        objectName: "resetPasswordText"
        width: parent ? parent.width : implicitWidth
        color: Theme.color.base700
        text: dialog.sent
              ? "Check your email " + dialog.email
                + " for a link to reset password. If you can’t find the email, please check your spam folder"
              : qtApp.i18n("label_Are_you_want_to_reset_password_profile_settings")
    }

    footerItems: [
        OutlineButton {
            objectName: "resetPasswordCancelButton"
            visible: !dialog.sent
            text: qtApp.i18n("cancel")
            onClicked: dialog.reject()
        },
        FillButton {
            objectName: "resetPasswordButton"
            visible: !dialog.sent
            text: qtApp.i18n("IDS_RESET_PASSWORD_BUTTON")
            onClicked: {
                SettingsApi.button.resetPassword()
                dialog.sent = true
            }
        },
        OutlineButton {
            objectName: "resetPasswordOkButton"
            visible: dialog.sent
            text: "Ok"
            onClicked: dialog.accept()
        }
    ]
}
