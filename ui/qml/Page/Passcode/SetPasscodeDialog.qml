import QtQuick
import Atom 1.0
import SettingsEntities 1.0

// Sets a passcode in two steps, the code and then the same code again.
SettingsDialog {
    id: dialog

    property bool isFirstSetTitle: true
    property bool confirmStep: false
    property string firstCode: ""
    property bool mismatch: false

    signal setPasscode(string passcode)

    objectName: "setPasscodeDialog"
    title: confirmStep
           ? qtApp.i18n(isFirstSetTitle ? "label_Confirm_passcode_addittional_settings_passcode"
                                        : "label_Confirm_new_passcode_addittional_settings_passcode")
           : qtApp.i18n(isFirstSetTitle ? "label_Set_passcode_addittional_settings_passcode"
                                        : "label_Set_new_passcode_addittional_settings_passcode")

    function stepForward() {
        if (!codeInput.isValidPasscode)
            return
        if (!dialog.confirmStep) {
            dialog.firstCode = codeInput.passcode
            dialog.confirmStep = true
            codeInput.reset()
        } else if (codeInput.passcode === dialog.firstCode) {
            const code = dialog.firstCode
            dialog.firstCode = ""
            dialog.setPasscode(code)
            dialog.accept()
        } else {
            dialog.mismatch = true
            codeInput.reset()
        }
    }

    onAboutToShow: {
        dialog.confirmStep = false
        dialog.mismatch = false
        dialog.firstCode = ""
        codeInput.clear()
    }
    onOpened: {
        dialog.forceActiveFocus()
        codeInput.takeFocus()
    }
    onClosed: {
        dialog.firstCode = ""
        codeInput.clear()
    }

    CodeInput {
        id: codeInput
        objectName: "setPasscodeInput"
        hasError: dialog.mismatch
        errorText: dialog.mismatch ? "Passcodes do not match. Try again" : ""
        onEnterKeyPressed: dialog.stepForward()
    }

    footerItems: [
        FillButton {
            objectName: "setPasscodeStepButton"
            enabled: codeInput.isValidPasscode
            text: qtApp.i18n(dialog.confirmStep ? "confirm" : "continue")
            onClicked: dialog.stepForward()
        },
        OutlineButton {
            objectName: "setPasscodeCancelButton"
            text: qtApp.i18n("cancel")
            onClicked: dialog.reject()
        }
    ]
}
