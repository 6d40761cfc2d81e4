import QtQuick
import QtQuick.Templates as T
import ApiEntities 1.0
import Atom 1.0
import Controller 1.0
import Molecule 1.0

// The site searches: how a keyword is triggered, and the default, active and inactive engines,
// all three tables filtered by one search field.
Column {
    id: page

    property SearchEnginesApi api: null
    property T.StackView stack: null
    property string filterText: ""

    objectName: "manageSearchEnginePage"
    width: parent ? parent.width : 0
    spacing: 24

    function openEngineDialog(engine) {
        engineDialog.open(page, engine ? { "api": page.api, "engine": engine } : { "api": page.api })
    }

    DialogOpener {
        id: engineDialog
        dialog: Component {
            SearchEngineDialog {}
        }
    }

    SettingsGroup {
        width: page.width
        stack: page.stack
        title: qtApp.i18n("searchEnginesManageSiteSearch")
        headerPostfix: SettingsGroupHeaderWithSearch {
            objectName: "searchEnginesFilter"
            helpButtonVisible: false
            searchBarPlaceholder: qtApp.i18n("searchEngines")
            onFilterChanged: text => page.filterText = text
        }

        SettingsDelegate {
            objectName: "keywordTriggerRow"
            topPadding: 8
            bottomPadding: 8
            text: qtApp.i18n("searchEnginesKeyboardShortcutsTitle")
            description: qtApp.i18n("searchEnginesKeyboardShortcutsDescription")
            postfix: DSComboBox {
                id: keywordTriggerCombo
                objectName: "keywordTriggerCombo"
                readonly property BoolPref pref: page.api ? page.api.keywordSpaceTriggeringPref : null

                // Nothing is shown, and so nothing written, before the host has told its value.
                function showPref() {
                    if (pref && pref.isInitialized)
                        currentIndex = pref.currentValue ? 0 : 1
                }

                model: page.api ? page.api.keywordSpaceTriggering : []
                currentIndex: -1
                Component.onCompleted: showPref()
                onCurrentIndexChanged: {
                    if (pref && currentIndex >= 0)
                        pref.set(currentIndex === 0)
                }

                Connections {
                    target: keywordTriggerCombo.pref
                    function onCurrentValueChanged() {
                        keywordTriggerCombo.showPref()
                    }
                    function onIsInitializedChanged() {
                        keywordTriggerCombo.showPref()
                    }
                }
            }
        }
    }

    component EngineCard: SettingsGroup {
        id: card

        property alias heading: headingRow.text
        property alias headingPostfix: headingRow.postfix
        property alias tableName: engineTable.objectName
        property alias sourceModel: engineTable.sourceModel
        property alias placeholderText: engineTable.placeholderText
        readonly property alias table: engineTable

        width: page.width
        contentBottomMargin: engineTable.hasItems ? 8 : 0

        SettingsDelegate {
            id: headingRow
            topPadding: 12
            bottomPadding: 12
        }

        SearchEnginesTable {
            id: engineTable
            width: parent ? parent.width : 0
            api: page.api
            filterText: page.filterText
            onEditRequested: engine => page.openEngineDialog(engine)
        }
    }

    EngineCard {
        objectName: "defaultEnginesCard"
        heading: qtApp.i18n("label_Default_search_engine_settings_search_engine")
        tableName: "defaultEnginesTable"
        sourceModel: page.api ? page.api.defaultSearchEngines : []
        placeholderText: "Default search engines will appear here."
    }

    EngineCard {
        objectName: "activeEnginesCard"
        heading: qtApp.i18n("label_Other_search_engines_settings_search_engine")
        headingPostfix: OutlineButton {
            objectName: "addSearchEngineButton"
            text: qtApp.i18n("add")
            onClicked: page.openEngineDialog(null)
        }
        tableName: "activeEnginesTable"
        sourceModel: page.api ? page.api.activesSearchEngines : []
        placeholderText: qtApp.i18n("label_Other_search_engines_will_appear_settings")
    }

    EngineCard {
        objectName: "inactiveEnginesCard"
        heading: qtApp.i18n("searchEnginesInactiveShortcuts")
        tableName: "inactiveEnginesTable"
        sourceModel: page.api ? page.api.inactivesSearchEngines : []
        placeholderText: qtApp.i18n("searchEnginesNoOtherEngines")
    }
}
