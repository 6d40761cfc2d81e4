import QtQuick
import QtQuick.Templates as T
import ApiEntities 1.0
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0
import Molecule 1.0
import SettingsEntities 1.0

// The saved passwords: how the browser offers to save them, the table with its search, import and
// export, and the sites never saved. Entering and leaving the page each ask the host for a
// password sync.
Column {
    id: page

    property var encryptionApi: null
    property T.StackView stack: null
    readonly property PasswordsApi api: PasswordsApi {}
    readonly property alias table: passwordTable
    readonly property alias rowMenu: rowMenu

    function copyUsername(entry) {
        clipboardWriter.text = entry.username
        clipboardWriter.selectAll()
        clipboardWriter.copy()
        clipboardWriter.text = ""
    }

    // The dialog opens only with the plaintext the host answers.
    function edit(entry) {
        api.requestEdit(entry.id, plaintext => {
            if (!page)
                return
            const dialog = editDialogOpener.open(page, { "entry": entry, "password": String(plaintext) })
            if (dialog)
                dialog.saveRequested.connect(record => page.save(record))
        }, () => console.info("Rejected"))
    }

    function save(record) {
        api.changePassword(record, () => {
            if (page)
                page.table.load()
            Api.sync.passwordsWithDelay()
        })
    }

    function remove(entry) {
        api.remove(entry.id, entry.storedIn, () => Api.sync.passwordsWithDelay())
    }

    objectName: "passwordPage"
    width: parent ? parent.width : implicitWidth
    spacing: 20

    T.StackView.onActivated: Api.sync.passwords()
    T.StackView.onDeactivated: Api.sync.passwords()

    SettingsGroup {
        objectName: "passwordSettingsCard"
        width: parent.width
        stack: page.stack
        title: qtApp.i18n("IDS_PASSWORD_MANAGER_UI_PASSWORDS")
        headerPostfix: SettingsGroupHeaderWithSearch {
            objectName: "passwordSearch"
            searchBarPlaceholder: qtApp.i18n("IDS_PASSWORD_MANAGER_UI_SEARCH_PROMPT")
            onHelpClicked: SettingsApi.button.helpPasswords()
            onFilterChanged: text => passwordTable.filterText = text
        }

        SettingsDelegate {
            objectName: "savePasswordsRow"
            text: qtApp.i18n("label_save_passwords_autofill")
            topPadding: 8
            bottomPadding: 8
            // The choice is neither stored nor sent.
            postfix: DSComboBox {
                objectName: "savePasswordsCombo"
                model: [qtApp.i18n("IDS_CONTENT_CONTEXT_ACCESSIBILITY_LABELS_SEND"),
                        qtApp.i18n("IDS_APP_MANAGEMENT_PERMISSION_ASK"),
                        qtApp.i18n("menu_never_autofill")]
                currentIndex: 1
            }
        }

        EncryptionRow {
            objectName: "encryptionRow"
            encryptionApi: page.encryptionApi
        }

        SettingsDelegate {
            objectName: "autoSignInRow"
            text: qtApp.i18n("IDS_PASSWORDS_AUTO_SIGNIN_TITLE")
            description: qtApp.i18n("label_automatically_sign_in")
            postfix: BoolPrefSwitch {
                pref: BoolPref {
                    key: "credentials_enable_autosignin"
                }
            }
        }
    }

    SettingsGroup {
        objectName: "savedPasswordsCard"
        width: parent.width

        SettingsDelegate {
            objectName: "importExportRow"
            text: qtApp.i18n("IDS_SETTINGS_IMPORT_PASSWORDS_CHECKBOX")
            topPadding: 12
            bottomPadding: 12
            postfix: Row {
                spacing: 8

                OutlineButton {
                    objectName: "importButton"
                    text: "Import from file"
                    onClicked: page.api.importPasswords()
                }
                OutlineButton {
                    objectName: "exportButton"
                    // Exporting takes every saved password, whatever the search shows.
                    visible: passwordTable.entries.length > 0
                    text: qtApp.i18n("IDS_PASSWORD_MANAGER_UI_EXPORT_TITLE")
                    onClicked: exportDialogOpener.open(page)
                }
            }
        }

        PasswordTable {
            id: passwordTable
            width: parent.width
            height: implicitHeight
            api: page.api
            onMoreClicked: (entry, button) => rowMenu.openFor(entry, button)
            onScrolled: rowMenu.close()
        }

        Subtext {
            objectName: "noPasswordsText"
            visible: !passwordTable.hasItems
            topPadding: 20
            text: passwordTable.entries.length > 0 ? "No saved passwords match your search"
                                                   : qtApp.i18n("label_saved_passwords_will_autofill")
        }
    }

    SettingsGroup {
        objectName: "neverSaveCard"
        width: parent.width

        SettingsDelegate {
            text: qtApp.i18n("label_never_saved_autofill")
        }

        NeverSaveList {
            api: page.api
        }
    }

    PasswordRowMenu {
        id: rowMenu
        onCopyUsernameChosen: entry => page.copyUsername(entry)
        onCopyPasswordChosen: entry => page.api.copy(entry.id)
        onEditChosen: entry => page.edit(entry)
        onRemoveChosen: entry => page.remove(entry)
    }

    // Writes the clipboard: a hidden editor copies its own text.
    TextEdit {
        id: clipboardWriter
        visible: false
        textFormat: TextEdit.PlainText
    }

    DialogOpener {
        id: editDialogOpener
        dialog: Component {
            EditPasswordDialog {}
        }
    }

    DialogOpener {
        id: exportDialogOpener
        dialog: Component {
            SettingsDialog {
                id: exportDialog
                objectName: "exportDialog"
                title: qtApp.i18n("IDS_PASSWORD_MANAGER_UI_EXPORT_TITLE")

                DSText {
                    width: parent ? parent.width : implicitWidth
                    text: qtApp.i18n("label_your_passwods_will_be_visible")
                }

                footerItems: [
                    FillButton {
                        objectName: "exportAcceptButton"
                        text: qtApp.i18n("IDS_PASSWORD_MANAGER_UI_EXPORT_TITLE")
                        onClicked: {
                            page.api.exportAll()
                            exportDialog.close()
                        }
                    },
                    OutlineButton {
                        objectName: "exportCancelButton"
                        text: qtApp.i18n("cancel")
                        onClicked: exportDialog.close()
                    }
                ]
            }
        }
    }
}
