import QtQuick
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0
import SettingsEntities 1.0

// The host answers a log-out with a signed-out status, which closes the profile's dialogs.
SettingsDialog {
    id: dialog

    objectName: "logOutDialog"
    title: qtApp.i18n("button_Log_out_password_addittional_settings_profile")
    profileRelated: true

    onAccepted: SettingsApi.button.logOut()

    DSText {
        width: parent ? parent.width : implicitWidth
        text: qtApp.i18n("label_Are_you_sure_profile_settings")
        color: Theme.color.base700
    }

    footerItems: [
        OutlineButton {
            objectName: "logOutCancelButton"
            text: qtApp.i18n("cancel")
            onClicked: dialog.reject()
        },
        FillButton {
            objectName: "logOutButton"
            text: qtApp.i18n("button_Log_out_password_addittional_settings_profile")
            onClicked: dialog.accept()
        }
    ]
}
