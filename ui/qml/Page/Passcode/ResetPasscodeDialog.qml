import QtQuick
import QtQuick.Templates as T
import Atom 1.0
import Controller 1.0
import SettingsEntities 1.0

// Resets a forgotten passcode with a code the host e-mails to the profile's address: first the
// address, then the code. The code goes only to the host.
SettingsDialog {
    id: dialog

    property bool codeStep: false
    property string email: ""
    property bool codeRejected: false

    objectName: "resetPasscodeDialog"
    title: qtApp.i18n("label_reset_passcode")
    closePolicy: T.Popup.CloseOnEscape

    function takeFocus() {
        dialog.forceActiveFocus()
        if (dialog.codeStep)
            resetCodeInput.takeFocus()
        else
            emailField.forceActiveFocus()
    }

    function sendEmail() {
        if (!emailField.acceptableInput)
            return
        dialog.email = emailField.text
        Api.passcode.sendResetPasscodeEmail(dialog.email)
        dialog.codeStep = true
        resetCodeInput.reset()
    }

    function tryCode(code) {
        Api.passcode.tryResetPasscode(code, () => dialog.accept(), () => dialog.codeRejected = true)
    }

    onOpened: {
        takeFocus()
        Api.passcode.maskEmail(Api.profile.email, masked => emailField.hint = String(masked ?? ""))
    }
    onClosed: {
        dialog.codeStep = false
        dialog.codeRejected = false
        dialog.email = ""
        resetCodeInput.clear()
    }

    Column {
        width: parent ? parent.width : implicitWidth
        spacing: 16

        DSText {
            objectName: "resetEmailText"
            width: parent.width
            visible: !dialog.codeStep
            textFormat: Text.PlainText
            text: qtApp.i18n("label_Enter_your_email_sync_profile")
        }

        DSTextInput {
            id: emailField
            objectName: "resetEmailField"
            width: parent.width
            visible: !dialog.codeStep
            clearOnHide: true
            title: qtApp.i18n("IDS_FEEDBACK_USER_EMAIL_LABEL")
            validator: RegularExpressionValidator { regularExpression: /.+@.+\..+/ }
            onAccepted: dialog.sendEmail()
        }

        DSText {
            objectName: "resetCodeText"
            width: parent.width
            visible: dialog.codeStep
            textFormat: Text.PlainText
            text: "Check your email " + dialog.email
                  + ". If it was entered correctly, you will receive a verification code to reset your passcode."
        }

        CodeInput {
            id: resetCodeInput
            objectName: "resetCodeInput"
            visible: dialog.codeStep
            echoMode: TextInput.Normal
            hasError: dialog.codeRejected
            errorText: dialog.codeRejected ? qtApp.i18n("label_Incorrect_code_try_again_passcode") : ""
            onTextChanged: dialog.codeRejected = false
            onNewPasscodeEntered: {
                if (resetCodeInput.passcode !== "")
                    dialog.tryCode(resetCodeInput.passcode)
            }
        }
    }

    footerItems: [
        FillButton {
            objectName: "resetContinueButton"
            visible: !dialog.codeStep
            enabled: emailField.acceptableInput
            text: qtApp.i18n("continue")
            onClicked: dialog.sendEmail()
        },
        OutlineButton {
            objectName: "resetCancelButton"
            text: qtApp.i18n("cancel")
            onClicked: dialog.reject()
        }
    ]
}
