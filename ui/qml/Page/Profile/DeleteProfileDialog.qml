import QtQuick
import Atom 1.0
import Controller 1.0

// Deletes the browser profile.
EmailConfirmDialog {
    id: dialog

    objectName: "deleteProfileDialog"
    title: qtApp.i18n("IDS_PROFILE_CUSTOMIZATION_DELETE_PROFILE_BUTTON_LABEL")
    confirmText: qtApp.i18n("delete")
    explanation: TextComponents.escaped(qtApp.i18n("label_Type_in_your_profile_settings"))
                 .replace("%1", dialog.accent(qtApp.i18n("label_all_data_will_be_removed_profile_settings")))

    onConfirmed: SettingsApi.button.deleteProfile()
}
