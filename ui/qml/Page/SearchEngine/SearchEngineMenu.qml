import QtQuick
import ApiEntities 1.0
import Atom 1.0

// What can be done with one engine, as far as its flags allow. Entries an engine does not offer
// are left out rather than shown disabled, except "make default" and "edit".
DSMenu {
    id: menu

    property SearchEnginesApi api: null
    property var engine: ({})

    signal editRequested(var engine)

    objectName: "searchEngineMenu"

    DSMenuItem {
        objectName: "makeDefaultAction"
        readonly property bool present: true
        text: qtApp.i18n("IDS_SETTINGS_SEARCH_ENGINES_MAKE_DEFAULT")
        enabled: menu.engine.canBeDefault === true
        onTriggered: menu.api.setDefaultSearchEngine(menu.engine.modelIndex,
                                                     SearchEnginesApi.SearchEnginesAdvancedSettingsPage)
    }
    DSMenuItem {
        objectName: "activateAction"
        readonly property bool present: menu.engine.canBeActivated === true
        text: qtApp.i18n("IDS_SETTINGS_SEARCH_ENGINES_ACTIVATE")
        onTriggered: menu.api.activateSearchEngine(menu.engine.modelIndex)
    }
    DSMenuItem {
        objectName: "deactivateAction"
        readonly property bool present: menu.engine.canBeDeactivated === true
        text: qtApp.i18n("IDS_SETTINGS_SEARCH_ENGINES_DEACTIVATE")
        onTriggered: menu.api.deactivateSearchEngine(menu.engine.modelIndex)
    }
    DSMenuItem {
        objectName: "editAction"
        readonly property bool present: true
        text: qtApp.i18n("edit")
        enabled: menu.engine.canBeEdited === true
        onTriggered: menu.editRequested(menu.engine)
    }
    DSMenuItem {
        objectName: "deleteAction"
        readonly property bool present: menu.engine.canBeRemoved === true
        text: qtApp.i18n("delete")
        onTriggered: menu.api.removeSearchEngine(menu.engine.modelIndex)
    }

    // The engine is known once the menu is made; it never changes while the menu lives.
    Component.onCompleted: {
        for (let i = count - 1; i >= 0; --i) {
            const entry = itemAt(i)
            if (entry && !entry.present)
                takeItem(i).destroy()
        }
    }
}
