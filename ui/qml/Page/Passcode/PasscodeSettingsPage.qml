import QtQuick
import QtQuick.Templates as T
import AppContainer 1.0
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0
import Molecule 1.0

// The passcode section: turn the passcode on or off, choose what it locks and when, change it.
// Every flow that needs the current code asks for it first; the host checks it.
Column {
    id: page

    property T.StackView stack: null
    // What to do with the checked code; dropped when the entry dialog closes without one.
    property var afterValidation: null
    readonly property var autoLockChoices: {
        let choices = []
        if (qtApp.buildType !== BuildType.RELEASE)
            choices.push({ "value": 15, "text": "15 sec." })
        return choices.concat([
            { "value": 60, "text": "1 min." },
            { "value": 180, "text": "3 min." },
            { "value": 300, "text": "5 min." },
            { "value": 600, "text": "10 min." },
            { "value": 900, "text": "15 min." },
            { "value": 1800, "text": "30 min." },
            { "value": 3600, "text": "1 hour" }
        ])
    }
    readonly property alias entryFlow: entryFlow
    readonly property alias setDialog: setDialog

    objectName: "passcodeSettingsPage"
    spacing: 12

    function notify(textKey) {
        Api.notification.showMsg(qtApp.i18n(textKey))
    }

    function validateThen(action) {
        page.afterValidation = action
        entryFlow.startValidationFlow()
    }

    function startEnablePasscodeFlow() {
        setDialog.isFirstSetTitle = true
        setDialog.codeAction = code => {
            Api.passcode.enablePasscode(code)
            page.notify("popup_Passcode_has_been_set_settings_passcode")
        }
        setDialog.open()
    }

    function startDisablePasscodeFlow() {
        validateThen(code => Api.passcode.disablePasscode(code,
            () => page.notify("popup_Passcode_has_been_disabled_settings_passcode")))
    }

    function startOpenLockAreasFlow() {
        validateThen(code => {
            if (page.stack)
                page.stack.push(lockAreasPage, { "currentPasscode": code })
        })
    }

    function startChangePasscodeFlow() {
        validateThen(current => {
            setDialog.isFirstSetTitle = false
            setDialog.codeAction = code => Api.passcode.updatePasscode(current, code,
                () => page.notify("popup_Passcode_has_been_changed_settings_passcode"))
            setDialog.open()
        })
    }

    function toggleClicked() {
        if (Api.passcode.hasPasscode)
            startDisablePasscodeFlow()
        else
            startEnablePasscodeFlow()
    }

    function selectAutoLockTime(seconds) {
        const index = autoLockChoices.findIndex(choice => choice.value === seconds)
        if (index < 0) {
            console.warn("Autolock time not found: " + seconds)
            return
        }
        autoLockBox.currentIndex = index
    }

    Connections {
        target: Api.passcode.prefs.autoLockTime
        function onCurrentValueChanged() {
            page.selectAutoLockTime(Api.passcode.prefs.autoLockTime.currentValue)
        }
    }

    Component.onCompleted: {
        if (Api.passcode.prefs.autoLockTime.isInitialized)
            selectAutoLockTime(Api.passcode.prefs.autoLockTime.currentValue)
    }

    SettingsGroup {
        objectName: "passcodeGroup"
        width: page.width
        stack: page.stack
        title: qtApp.i18n("label_reusable_passcode_profile_addittional_settings_menu_name")

        SettingsDelegate {
            objectName: "enablePasscodeRow"
            text: qtApp.i18n("swither_Enable_passcode_ads_addittional_settings_passcode")
            onClicked: page.toggleClicked()
            postfix: DSSwitch {
                objectName: "enablePasscodeSwitch"
                checkable: false
                checked: Api.passcode.hasPasscode
                focusPolicy: Qt.NoFocus
                onClicked: page.toggleClicked()
            }
        }

        SettingsDelegate {
            objectName: "biometryRow"
            visible: false
            text: qtApp.i18n("switcher_Enable_biometry_passcode_settings")
        }

        SettingsDelegate {
            objectName: "lockAreasRow"
            visible: Api.passcode.hasPasscode
            text: qtApp.i18n("menu_Lock_areas_settings_passcode")
            postfix: TintImage {
                width: 16
                height: 16
                source: Theme.icon.arrowRight
            }
            onClicked: page.startOpenLockAreasFlow()
        }

        SettingsDelegate {
            objectName: "autoLockRow"
            visible: Api.passcode.hasPasscode
            text: qtApp.i18n("menu_Autolock_after_settings_passcode")
            postfix: DSComboBox {
                id: autoLockBox
                objectName: "autoLockBox"
                width: 140
                model: page.autoLockChoices
                textRole: "text"
                valueRole: "value"
                // A choice of the user's; a value the host sends only moves the selection.
                onActivated: index => Api.passcode.setAutoLockTime(page.autoLockChoices[index].value)
            }
        }

        SettingsDelegate {
            objectName: "changePasscodeRow"
            visible: Api.passcode.hasPasscode
            text: qtApp.i18n("menu_Change_passcode_settings_passcode")
            postfix: TintImage {
                width: 16
                height: 16
                source: Theme.icon.arrowRight
            }
            onClicked: page.startChangePasscodeFlow()
        }
    }

    SettingsGroup {
        objectName: "passcodeDescriptionGroup"
        width: page.width

        SettingsDelegate {
            objectName: "passcodeDescription"
            textFont: Theme.font.body
            textFormat: Text.PlainText
            text: qtApp.i18n("label_Highly_sensative_data_addittional_settings_passcode")
        }
    }

    EnterPasscodeFlow {
        id: entryFlow
        objectName: "passcodeEntryFlow"
        onFlowFinishedWithValidPasscode: code => {
            const action = page.afterValidation
            page.afterValidation = null
            if (typeof action === "function")
                action(code)
        }
    }

    Connections {
        target: entryFlow.entryDialog
        function onClosed() {
            page.afterValidation = null
        }
    }

    SetPasscodeDialog {
        id: setDialog

        // What to do with the confirmed code; dropped when the dialog closes.
        property var codeAction: null

        onSetPasscode: code => {
            const action = setDialog.codeAction
            setDialog.codeAction = null
            if (typeof action === "function")
                action(code)
        }
        onRejected: setDialog.codeAction = null
    }

    Component {
        id: lockAreasPage
        LockAreasSettingsPage {}
    }
}
