import QtQuick
import ApiEntities 1.0
import Atom 1.0
import DesignSystem 1.0
import Molecule 1.0

// The filter lists: regional and additional lists, and the cookie-notice blocker.
SettingsGroup {
    id: page

    component NavArrow: TintImage {
        width: 16
        height: 16
        source: Theme.icon.arrowRight
    }

    property AdBlockApi api: null

    objectName: "filterSettingsPage"
    title: qtApp.i18n("label_filter_lists_adblock_additional_settings")

    SettingsDelegate {
        objectName: "regionalFiltersRow"
        text: qtApp.i18n("label_regional_filters_adblock_additional_settings")
        description: qtApp.i18n("label_regional_filters_description_adblock_additional_settings")
        postfix: NavArrow {}
        onClicked: page.stack.push(regionalFilters, { "api": page.api, "stack": page.stack })
    }

    SettingsDelegate {
        objectName: "additionalFiltersRow"
        text: qtApp.i18n("label_radditional_filters_adblock_additional_settings")
        postfix: NavArrow {}
        onClicked: page.stack.push(additionalFilters, { "api": page.api, "stack": page.stack })
    }

    AdBlockSwitchRow {
        objectName: "cookiesRow"
        visible: page.api !== null && page.api.adBlockEnabled
        text: qtApp.i18n("swither_I_Dont_care_about_cookies_additional_settings_adblock")
        description: qtApp.i18n("label_I_Dont_care_about_cookies_description_additional_settings_adblock")
        value: page.api !== null && page.api.adBlockIDontCareAboutCookiesEnabled
        onToggleRequested: newValue => page.api.setAdBlockIDontCareAboutCookiesEnabled(newValue)
    }

    Component {
        id: regionalFilters
        RegionalFiltersPage {}
    }

    Component {
        id: additionalFilters
        AdditionalFiltersPage {}
    }
}
