import QtQuick
import QtQuick.Templates as T
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0
import SettingsEntities 1.0

// Which data types are synced. Password sync is never switched on here: that goes through the
// encryption check the page runs on enablePasswordSync().
SettingsDialog {
    id: dialog

    readonly property bool saving: saveButton.loading
    readonly property var boxes: [bookmarksBox, tabsBox, historyBox, passwordsBox]

    signal enablePasswordSync()

    function save() {
        const types = {
            "bookmarks": bookmarksBox.checked,
            "tabs": tabsBox.checked,
            "typed_urls": historyBox.checked
        }
        if (!passwordsBox.checked)
            types.passwords = false
        Api.sync.setState(types)
        if (!passwordsBox.checked) {
            dialog.close()
            return
        }
        saveButton.loading = true
        dialog.enablePasswordSync()
    }

    objectName: "syncDialog"
    title: qtApp.i18n("button_Manage_synchronization_addittional_settings_profile")
    profileRelated: true
    // While the host is asked about encryption only its answer, a sign-out or hiding the window ends it.
    closePolicy: saving ? T.Popup.NoAutoClose : T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    onAboutToShow: dialog.boxes.forEach(box => box.resetToPref())

    Column {
        width: parent ? parent.width : implicitWidth

        DSText {
            width: parent.width
            bottomPadding: 8
            text: qtApp.i18n("label_Select_data_to_be_synced_profile_settings")
            color: Theme.color.base700
        }

        DSCheckBox {
            id: bookmarksBox
            objectName: "syncBookmarksBox"
            text: qtApp.i18n("IDS_SYNC_CONFIRMATION_TANGIBLE_SYNC_BOOKMARKS")
            pref: BoolPref { key: "sync.bookmarks" }
        }
        DSCheckBox {
            id: tabsBox
            objectName: "syncTabsBox"
            text: qtApp.i18n("check_Tabs_sync_profile")
            pref: BoolPref { key: "sync.tabs" }
        }
        DSCheckBox {
            id: historyBox
            objectName: "syncHistoryBox"
            text: qtApp.i18n("historyCheckboxLabel")
            pref: BoolPref { key: "sync.typed_urls" }
        }
        DSCheckBox {
            id: passwordsBox
            objectName: "syncPasswordsBox"
            text: qtApp.i18n("IDS_PASSWORD_MANAGER_UI_PASSWORDS")
            pref: BoolPref { key: "sync.passwords" }
        }
    }

    footerItems: [
        OutlineButton {
            objectName: "syncCancelButton"
            text: qtApp.i18n("cancel")
            enabled: !dialog.saving
            onClicked: dialog.reject()
        },
        FillButton {
            id: saveButton
            objectName: "syncSaveButton"
            text: qtApp.i18n("save")
            onClicked: dialog.save()
        }
    ]
}
