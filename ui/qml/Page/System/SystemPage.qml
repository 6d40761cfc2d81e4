import QtQuick
import ApiEntities 1.0
import Atom 1.0
import DesignSystem 1.0
import Molecule 1.0

// Running in the background, hardware acceleration (a change needs a restart) and the system's
// proxy settings.
SettingsGroup {
    id: page

    component OutLinkIcon: TintImage {
        width: 18
        height: 18
        source: Theme.icon.outLink
    }

    // The window makes the API with itself, so its first requests go out then.
    property SystemApi api: null
    property CommonApi common: null

    objectName: "systemPage"
    title: qtApp.i18n("systemPageTitle")

    SettingsDelegate {
        objectName: "backgroundAppsRow"
        text: qtApp.i18n("backgroundAppsLabel")
        postfix: BoolPrefSwitch {
            pref: page.api ? page.api.backgroundModePref : null
        }
    }

    SettingsDelegate {
        id: accelerationRow
        objectName: "hardwareAccelerationRow"
        text: qtApp.i18n("hardwareAccelerationLabel")
        // The row's click goes to the switch, as for any preference row.
        onClicked: accelerationSwitch.toggle()
        // The button stands before the switch: the switch keeps its place at the row's end when
        // the button shows, so a quick second click switches back instead of landing on Restart.
        postfix: Row {
            spacing: 16

            OutlineButton {
                objectName: "accelerationRestartButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: page.api !== null && page.api.showAccelerationRestartButton
                text: qtApp.i18n("restart")
                onClicked: {
                    if (page.common)
                        page.common.restartApp()
                }
            }

            BoolPrefSwitch {
                id: accelerationSwitch
                objectName: "hardwareAccelerationSwitch"
                anchors.verticalCenter: parent.verticalCenter
                pref: page.api ? page.api.accelerationModePref : null
            }
        }
    }

    SettingsDelegate {
        objectName: "proxySettingsRow"
        text: qtApp.i18n("proxySettingsLabel")
        postfix: OutLinkIcon {}
        onClicked: {
            if (page.api)
                page.api.openProxySettings()
        }
    }
}
