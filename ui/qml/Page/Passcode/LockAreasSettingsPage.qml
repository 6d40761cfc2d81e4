import QtQuick
import QtQuick.Controls.Basic
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0
import Molecule 1.0

// What the passcode locks. Turning every area off turns the passcode off, with the code the user
// gave to open this page.
Column {
    id: page

    property string currentPasscode: ""

    objectName: "lockAreasSettingsPage"
    spacing: 12

    function disableWithoutAreas() {
        console.assert(page.currentPasscode !== "", "Passcode is required for disabling passcode")
        Api.passcode.disablePasscode(page.currentPasscode, () => {
            Api.notification.showMsg("No lock areas enabled, passcode disabled")
            page.currentPasscode = ""
            if (page.StackView.view)
                page.StackView.view.pop()
        })
    }

    Connections {
        target: Api.passcode
        enabled: page.StackView.status === StackView.Active
        function onHasPasscodeButNoLockAreas() {
            page.disableWithoutAreas()
        }
    }

    SettingsGroup {
        width: page.width
        stack: page.StackView.view
        title: qtApp.i18n("menu_Lock_areas_settings_passcode")

        SettingsDelegate {
            objectName: "appLockAreaRow"
            text: qtApp.i18n("switcher_Whole_app_passcode_settings")
            postfix: BoolPrefSwitch {
                objectName: "BoolPrefSwitch"
                pref: Api.passcode.prefs.appLockArea
            }
        }
    }

    SettingsGroup {
        width: page.width

        SettingsDelegate {
            objectName: "privateLockAreaRow"
            text: qtApp.i18n("switcher_Private_tabs_passcode_settings")
            postfix: BoolPrefSwitch {
                objectName: "BoolPrefSwitch"
                pref: Api.passcode.prefs.privateLockArea
            }
        }
        SettingsDelegate {
            objectName: "profileLockAreaRow"
            visible: false
            text: "Profile"
            postfix: BoolPrefSwitch {
                objectName: "BoolPrefSwitch"
                pref: Api.passcode.prefs.profileLockArea
            }
        }
        SettingsDelegate {
            objectName: "walletLockAreaRow"
            visible: false
            text: "Wallet"
        }
    }

    SettingsGroup {
        width: page.width

        SettingsDelegate {
            textFont: Theme.font.body
            textFormat: Text.PlainText
            text: qtApp.i18n("label_Highly_sensative_data_addittional_settings_passcode")
        }
    }
}
