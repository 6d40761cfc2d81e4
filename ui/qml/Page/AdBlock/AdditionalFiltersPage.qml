import QtQuick
import ApiEntities 1.0
import Molecule 1.0

// The additional lists, offered only while ad blocking is on.
SettingsGroup {
    id: page

    property AdBlockApi api: null
    readonly property bool adBlockOn: api !== null && api.adBlockEnabled

    objectName: "additionalFiltersPage"
    title: qtApp.i18n("label_radditional_filters_adblock_additional_settings")

    AdBlockSwitchRow {
        objectName: "fanboysNotificationsRow"
        visible: page.adBlockOn
        text: qtApp.i18n("swither_fanboys_notifications_list_additional_settings_adblock")
        description: qtApp.i18n("swither_fanboys_notifications_list_description_additional_settings_adblock")
        value: page.api !== null && page.api.adBlockFanboysNotificationBlockingListEnabled
        onToggleRequested: newValue => page.api.setAdBlockFanboysNotificationBlockingListEnabled(newValue)
    }

    AdBlockSwitchRow {
        objectName: "easyPrivacyRow"
        visible: page.adBlockOn
        text: qtApp.i18n("swither_easy_privacy_additional_settings_adblock")
        description: qtApp.i18n("swither_easy_privacy_description_additional_settings_adblock")
        value: page.api !== null && page.api.adBlockEasyPrivacyListEnabled
        onToggleRequested: newValue => page.api.setAdBlockEasyPrivacyListEnabled(newValue)
    }

    AdBlockSwitchRow {
        objectName: "fanboysSocialRow"
        visible: page.adBlockOn
        text: qtApp.i18n("swither_fanboys_social_list_additional_settings_adblock")
        description: qtApp.i18n("swither_fanboys_social_list_description_additional_settings_adblock")
        value: page.api !== null && page.api.adBlockFanboysSocialBlockingListEnabled
        onToggleRequested: newValue => page.api.setAdBlockFanboysSocialBlockingListEnabled(newValue)
    }
}
