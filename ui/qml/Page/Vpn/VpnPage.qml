import QtQuick
import ApiEntities 1.0
import Atom 1.0
import Controller 1.0
import Molecule 1.0

// The VPN's server, and how it connects. While the host locks VPN actions nothing here changes.
SettingsGroup {
    id: page

    // The window makes the API with itself, so its first requests go out then.
    property VpnApi api: null
    property CommonApi common: null
    readonly property bool locked: api !== null && api.lockedVpnActions

    objectName: "vpnPage"
    title: qtApp.i18n("label_reusable_VPN_settings_profile_addittional_settings_menu_name")

    SettingsDelegate {
        id: serverRow
        objectName: "vpnServerRow"
        text: qtApp.i18n("label_Server_location_settings_VPN_settings")
        description: qtApp.i18n("label_By_default_settings_VPN_settings")

        // Asked each time the page is shown or hidden: servers come and go.
        function fetchServers() {
            if (!page.api)
                return
            page.api.getVpnServersList((names, current) => {
                serverCombo.model = names
                serverCombo.currentIndex = names.indexOf(current)
            })
        }

        onVisibleChanged: fetchServers()
        Component.onCompleted: fetchServers()

        postfix: DSComboBox {
            id: serverCombo
            objectName: "vpnServerCombo"
            enabled: !page.locked
            // Server names are the host's: the combo shows them as text.
            model: []
            onActivated: index => page.api.selectServer(textAt(index))
        }
    }

    Loader {
        width: parent ? parent.width : 0
        active: page.common !== null && page.common.isWindows
        sourceComponent: SettingsDelegate {
            objectName: "deviceWideVpnRow"
            text: qtApp.i18n("label_additional_settings_device_wide_vpn_title")
            description: qtApp.i18n("label_additional_settings_device_wide_vpn_description")
            postfix: BoolPrefSwitch {
                objectName: "BoolPrefSwitch"
                pref: page.api ? page.api.deviceWidePref : null
                additionalEnabled: !page.locked
            }
        }
    }

    SettingsDelegate {
        objectName: "rememberLastVpnRow"
        text: "Remember last VPN connection"
        description: "Remember last VPN connection"
        postfix: BoolPrefSwitch {
            pref: rememberLastConnection
            additionalEnabled: !page.locked
        }
    }

    BoolPref {
        id: rememberLastConnection
        key: "kurno.vpn.remember_last_connection"
    }
}
