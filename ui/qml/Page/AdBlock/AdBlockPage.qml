import QtQuick
import ApiEntities 1.0
import Atom 1.0
import DesignSystem 1.0
import Molecule 1.0

// The ad blocker on or off, and the way to its filter lists.
SettingsGroup {
    id: page

    component NavArrow: TintImage {
        width: 16
        height: 16
        source: Theme.icon.arrowRight
    }

    // The window makes the API with itself, so its first requests go out then.
    property AdBlockApi api: null

    objectName: "adBlockPage"
    title: "AdBlock"

    AdBlockSwitchRow {
        objectName: "adBlockEnabledRow"
        text: qtApp.i18n("swither_Enable_AdBlock_addittional_settings_adblock")
        value: page.api === null || page.api.adBlockEnabled
        onToggleRequested: newValue => {
            if (page.api)
                page.api.setAdBlockEnabled(newValue)
        }
    }

    SettingsDelegate {
        objectName: "adBlockFilterListsRow"
        text: qtApp.i18n("label_filter_lists_adblock_additional_settings")
        postfix: NavArrow {}
        onClicked: page.stack.push(filterSettings, { "api": page.api, "stack": page.stack })
    }

    Component {
        id: filterSettings
        FilterSettingsPage {}
    }
}
