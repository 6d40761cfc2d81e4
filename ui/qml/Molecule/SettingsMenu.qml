import QtQuick
import Atom 1.0
import DesignSystem 1.0

// The settings window's section menu. Exactly one entry is checked; the window shows the section
// whose flag is set.
Column {
    id: menu

    signal clicked()

    readonly property bool profile: profileEntry.checked
    readonly property bool autofill: autofillEntry.checked
    readonly property bool adBlock: adBlockEntry.checked
    readonly property bool passcode: passcodeEntry.checked
    readonly property bool safety: safetyEntry.checked
    readonly property bool privacy: privacyEntry.checked
    readonly property bool appearance: appearanceEntry.checked
    readonly property bool search: searchEntry.checked
    readonly property bool vpn: vpnEntry.checked
    readonly property bool browser: browserEntry.checked
    readonly property bool startup: startupEntry.checked
    readonly property bool downloads: downloadsEntry.checked
    readonly property bool brandbook: brandbookEntry.checked
    readonly property bool languages: languagesEntry.checked
    readonly property bool system: systemEntry.checked
    readonly property bool about: aboutEntry.checked

    // The entry a navigation path selects, or null for a path the menu does not know.
    function navigationTarget(path) {
        switch (path) {
        case "home":
            return profileEntry
        case "passwords":
            return autofillEntry
        case "passcodeBeenReset":
            return passcodeEntry
        default:
            return null
        }
    }

    function canNavigateTo(path) {
        return navigationTarget(path) !== null
    }

    function navigateTo(path) {
        const target = navigationTarget(path)
        if (target === null)
            return
        target.checked = true
        menu.clicked()
    }

    spacing: 8

    // Every entry reports its clicks through the menu.
    Component.onCompleted: {
        for (let i = 0; i < children.length; ++i) {
            if (children[i] instanceof IconDelegate)
                children[i].clicked.connect(menu.clicked)
        }
    }

    IconDelegate {
        id: profileEntry
        objectName: "profileEntry"
        checked: true
        text: qtApp.i18n("label_reusable_kurno_profile_addittional_settings_menu_name")
        icon.source: Theme.icon.profile
    }
    IconDelegate {
        id: autofillEntry
        objectName: "autofillEntry"
        text: qtApp.i18n("autofillPageTitle")
        icon.source: Theme.icon.autofill
    }
    IconDelegate {
        id: adBlockEntry
        objectName: "adBlockEntry"
        text: "AdBlock"
        icon.source: Theme.icon.adBlock
    }
    IconDelegate {
        id: passcodeEntry
        objectName: "passcodeEntry"
        text: qtApp.i18n("label_reusable_passcode_profile_addittional_settings_menu_name")
        icon.source: Theme.icon.safetyCheck
    }
    IconDelegate {
        id: safetyEntry
        objectName: "safetyEntry"
        visible: false
        text: "Safety check"
        icon.source: Theme.icon.safetyCheck
    }
    IconDelegate {
        id: privacyEntry
        objectName: "privacyEntry"
        visible: false
        text: "Privacy and security"
        icon.source: Theme.icon.privacy
    }
    IconDelegate {
        id: appearanceEntry
        objectName: "appearanceEntry"
        visible: false
        text: "Appearance"
        icon.source: Theme.icon.appearance
    }
    IconDelegate {
        id: searchEntry
        objectName: "searchEntry"
        text: qtApp.i18n("searchPageTitle")
        icon.source: Theme.icon.settingsSearch
    }
    IconDelegate {
        id: vpnEntry
        objectName: "vpnEntry"
        text: qtApp.i18n("label_reusable_VPN_settings_profile_addittional_settings_menu_name")
        icon.source: Theme.icon.vpn
    }
    IconDelegate {
        id: browserEntry
        objectName: "browserEntry"
        visible: false
        text: "Default browser"
        icon.source: Theme.icon.defaultBrowser
    }
    IconDelegate {
        id: startupEntry
        objectName: "startupEntry"
        visible: false
        text: "On start-up"
        icon.source: Theme.icon.startup
    }
    HorizontalLine {
        width: parent.width
        color: Theme.color.base200
    }
    IconDelegate {
        id: downloadsEntry
        objectName: "downloadsEntry"
        text: qtApp.i18n("downloadsPageTitle")
        icon.source: Theme.icon.downloads
    }
    HorizontalLine {
        width: parent.width
        color: Theme.color.base200
    }
    IconDelegate {
        id: brandbookEntry
        objectName: "brandbookEntry"
        visible: qtApp.developerBuild
        text: "Brand Book"
        icon.source: Theme.icon.appearance
    }
    IconDelegate {
        id: languagesEntry
        objectName: "languagesEntry"
        text: qtApp.i18n("languagesPageTitle")
        icon.source: Theme.icon.languages
    }
    IconDelegate {
        id: systemEntry
        objectName: "systemEntry"
        text: qtApp.i18n("systemPageTitle")
        icon.source: Theme.icon.system
    }
    IconDelegate {
        id: aboutEntry
        objectName: "aboutEntry"
        text: qtApp.i18n("aboutPageTitle")
        icon.source: Theme.icon.info
    }
}
