import QtQuick
import Atom 1.0
import Controller 1.0

// Removes the account's synced data from the server.
EmailConfirmDialog {
    id: dialog

    objectName: "removeDataDialog"
    title: qtApp.i18n("button_Remove_data_from_server_addittional_settings_profile")
    confirmText: qtApp.i18n("remove")
    explanation: TextComponents.escaped(qtApp.i18n("label_Type_in_the_profile_settings")) + " "
                 + dialog.accent(qtApp.i18n("label_This_can_not_be_undone_settings"))

    onConfirmed: SettingsApi.button.removeDataFromServer()
}
