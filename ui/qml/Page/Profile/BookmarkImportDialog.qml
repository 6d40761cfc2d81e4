import QtQuick
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0
import SettingsEntities 1.0

// Imports bookmarks and other data from another browser or from a bookmarks file (always the last
// source). The check boxes start from their preferences; the host stores them with the import.
SettingsDialog {
    id: dialog

    // The host's sources: name, profileName, index and what each offers.
    property var sources: []
    readonly property var sourceLabels: sources.map(source => dialog.sourceLabel(source))
    readonly property int selectedIndex: combo.currentIndex
    readonly property var selectedSource: selectedIndex >= 0 && selectedIndex < sources.length
                                          ? sources[selectedIndex] : null
    readonly property var kinds: [
        { box: historyBox, pref: "import_dialog_history", offered: "history" },
        { box: favoritesBox, pref: "import_dialog_bookmarks", offered: "favorites" },
        { box: passwordsBox, pref: "import_dialog_saved_passwords", offered: "passwords" },
        { box: searchBox, pref: "import_dialog_search_engine", offered: "search" },
        { box: autofillBox, pref: "import_dialog_autofill_form_data", offered: "autofillFormData" }
    ]

    function sourceLabel(source) {
        const name = String(source.name ?? "")
        const profileName = String(source.profileName ?? "")
        return profileName === "" ? name : name + " - " + profileName
    }

    // The import names its source by its place in the host's list, so a list with a source of
    // another shape is refused whole: leaving one out would move the others. A reply that is no
    // list offers no source either.
    function takeSources(list) {
        const given = ReplyShape.listIn(list, "Import-source list")
        const misshapen = ReplyShape.misfitCount(given, { "name": "text", "profileName": "text?" })
        if (misshapen > 0)
            ReplyShape.reportRefused("Import-source list", misshapen + " entries of the wrong shape")
        dialog.sources = misshapen > 0 ? [] : given
        combo.currentIndex = dialog.sources.length > 0 ? 0 : -1
    }

    function offers(kind) {
        return dialog.selectedSource !== null && dialog.selectedSource[kind] === true
    }

    function importSelected() {
        if (dialog.selectedSource === null)
            return
        if (dialog.selectedIndex === dialog.sources.length - 1) {
            SettingsApi.send("importFromBookmarksFile", [])
            return
        }
        let choices = {}
        dialog.kinds.forEach(kind => choices[kind.pref] = kind.box.checked)
        SettingsApi.send("importData", [dialog.selectedIndex, choices])
    }

    function resetBoxes() {
        dialog.kinds.forEach(kind => kind.box.resetToPref())
    }

    objectName: "importDialog"
    title: qtApp.i18n("IDS_BOOKMARK_MANAGER_MENU_IMPORT")

    onAboutToShow: {
        dialog.resetBoxes()
        SettingsApi.send("initializeImportDialog", [], list => dialog.takeSources(list))
    }
    onAccepted: dialog.importSelected()
    onRejected: dialog.resetBoxes()

    component KindBox: DSCheckBox {
        required property string kind
        visible: dialog.offers(kind)
    }

    Column {
        width: parent ? parent.width : implicitWidth
        spacing: 4

        DSComboBox {
            id: combo
            objectName: "importSourceCombo"
            width: parent.width
            model: dialog.sourceLabels
        }

        DSText {
            width: parent.width
            topPadding: 12
            text: qtApp.i18n("IDS_SETTINGS_IMPORT_ITEMS_LABEL")
            color: Theme.color.base700
        }

        KindBox {
            id: historyBox
            objectName: "importHistoryBox"
            kind: "history"
            text: qtApp.i18n("IDS_SETTINGS_IMPORT_HISTORY_CHECKBOX")
            pref: BoolPref { key: "import_dialog_history" }
        }
        KindBox {
            id: favoritesBox
            objectName: "importFavoritesBox"
            kind: "favorites"
            text: qtApp.i18n("IDS_SETTINGS_IMPORT_FAVORITES_CHECKBOX")
            pref: BoolPref { key: "import_dialog_bookmarks" }
        }
        KindBox {
            id: passwordsBox
            objectName: "importPasswordsBox"
            kind: "passwords"
            text: qtApp.i18n("IDS_SETTINGS_IMPORT_PASSWORDS_CHECKBOX")
            pref: BoolPref { key: "import_dialog_saved_passwords" }
        }
        KindBox {
            id: searchBox
            objectName: "importSearchBox"
            kind: "search"
            text: qtApp.i18n("IDS_SETTINGS_IMPORT_SEARCH_ENGINES_CHECKBOX")
            pref: BoolPref { key: "import_dialog_search_engine" }
        }
        KindBox {
            id: autofillBox
            objectName: "importAutofillBox"
            kind: "autofillFormData"
            text: qtApp.i18n("IDS_SETTINGS_IMPORT_AUTOFILL_FORM_DATA_CHECKBOX")
            pref: BoolPref { key: "import_dialog_autofill_form_data" }
        }
    }

    footerItems: [
        OutlineButton {
            objectName: "importCancelButton"
            text: qtApp.i18n("cancel")
            onClicked: dialog.reject()
        },
        FillButton {
            objectName: "importButton"
            text: qtApp.i18n("IDS_SETTINGS_IMPORT_COMMIT")
            onClicked: dialog.accept()
        }
    ]
}
