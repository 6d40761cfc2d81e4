import QtQuick
import ApiEntities 1.0
import Atom 1.0
import DesignSystem 1.0
import Molecule 1.0

// The default search engine, and the way to the site searches.
SettingsGroup {
    id: page

    component NavArrow: TintImage {
        width: 16
        height: 16
        source: Theme.icon.arrowRight
    }

    // The window makes the API with itself, so its first requests go out then.
    property SearchEnginesApi api: null

    objectName: "searchEnginePage"
    title: qtApp.i18n("searchPageTitle")

    SettingsDelegate {
        objectName: "defaultSearchEngineRow"
        text: qtApp.i18n("searchPageTitle")
        postfix: DSComboBox {
            id: defaultEngineCombo
            objectName: "defaultSearchEngineCombo"
            // Engine names are the host's, and sites add engines: the combo shows them as text.
            model: page.api ? page.api.defaultSearchEnginesTitles : []

            // The choice stays as the user made it until the host sends its lists again.
            function showHostChoice() {
                currentIndex = page.api ? page.api.defaultEngineIndex : -1
            }

            Component.onCompleted: showHostChoice()
            onActivated: index => {
                const engine = page.api.defaultSearchEngines[index]
                if (engine)
                    page.api.setDefaultSearchEngine(engine.modelIndex, SearchEnginesApi.SearchEnginesMainPage)
            }

            Connections {
                target: page.api
                function onListsChanged() {
                    defaultEngineCombo.showHostChoice()
                }
            }
        }
    }

    SettingsDelegate {
        objectName: "manageSearchEnginesRow"
        text: qtApp.i18n("searchEnginesManageSiteSearch")
        postfix: NavArrow {}
        onClicked: page.stack.push(managePage, { "api": page.api, "stack": page.stack })
    }

    Component {
        id: managePage
        ManageSearchEnginePage {}
    }
}
