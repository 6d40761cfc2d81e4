import QtQuick
import ApiEntities 1.0
import Atom 1.0
import SettingsEntities 1.0

// Adds a search engine, or edits one. The host hears when editing starts, and how it ends.
SettingsDialog {
    id: dialog

    property SearchEnginesApi api: null
    // The engine being edited; none for a new one.
    property var engine: null
    readonly property bool isNew: engine === null
    readonly property var modelData: isNew ? { "displayName": "", "keyword": "", "url": "" } : engine
    property string okButtonText: isNew ? qtApp.i18n("add") : qtApp.i18n("save")
    readonly property bool complete: nameField.text !== "" && keywordField.text !== "" && urlField.text !== ""

    signal dataChanged(string name, string keyword, string queryUrl)

    objectName: "searchEngineDialog"
    title: isNew ? "Add search engine" : qtApp.i18n("IDS_SETTINGS_SEARCH_ENGINES_EDIT_SEARCH_ENGINE")

    onOpened: {
        if (api)
            api.searchEngineEditStarted(isNew ? -1 : engine.modelIndex)
    }
    onDataChanged: (name, keyword, queryUrl) => {
        if (api)
            api.searchEngineEditCompleted(name, keyword, queryUrl)
    }
    onRejected: {
        if (api)
            api.searchEngineEditCancelled()
    }

    Column {
        width: parent ? parent.width : 0
        spacing: 16

        DSTextInput {
            id: nameField
            objectName: "engineNameField"
            width: parent.width
            title: "Search engine"
            text: dialog.modelData.displayName || ""
        }
        DSTextInput {
            id: keywordField
            objectName: "engineKeywordField"
            width: parent.width
            title: qtApp.i18n("IDS_SEARCH_ENGINES_EDITOR_KEYWORD_COLUMN")
            text: dialog.modelData.keyword || ""
        }
        DSTextInput {
            id: urlField
            objectName: "engineUrlField"
            width: parent.width
            title: qtApp.i18n("IDS_SETTINGS_SEARCH_ENGINES_QUERY_URL_EXPLANATION")
            text: dialog.modelData.url || ""
        }
    }

    footerItems: [
        FillButton {
            objectName: "engineOkButton"
            text: dialog.okButtonText
            enabled: dialog.complete
            onClicked: {
                dialog.dataChanged(nameField.text, keywordField.text, urlField.text)
                dialog.accept()
            }
        },
        OutlineButton {
            objectName: "engineCancelButton"
            text: qtApp.i18n("cancel")
            onClicked: dialog.reject()
        }
    ]
}
