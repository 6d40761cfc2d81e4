import QtQuick
import QtQuick.Templates as T
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0

// Asks for the six-digit passcode. A complete code goes out at once and the cells empty for the
// next try; while the host keeps input locked, a countdown replaces the cells.
DSDialog {
    id: dialog

    property string flowTitle
    property bool cancellable: true
    readonly property var inputState: Api.passcode.inputState
    readonly property alias codeInput: codeInput

    signal passcodeEntered(string passcode)
    signal forgotPasscodeClicked()

    objectName: "enterPasscodeDialog"
    title: inputState.isLocked ? "Too many attempts" : flowTitle
    closePolicy: T.Popup.NoAutoClose

    function takeFocus() {
        dialog.forceActiveFocus()
        codeInput.takeFocus()
    }

    onAboutToShow: codeInput.clear()
    onOpened: takeFocus()

    Connections {
        target: dialog.inputState
        function onIsLockedChanged() {
            if (dialog.inputState.isLocked)
                codeInput.clear()
            else if (dialog.visible)
                dialog.takeFocus()
        }
    }

    Connections {
        target: Api.navigation
        function onCloseAllDialogs() {
            if (dialog.cancellable)
                dialog.close()
        }
    }

    Column {
        width: parent ? parent.width : implicitWidth
        spacing: 8

        CodeInput {
            id: codeInput
            objectName: "enterPasscodeInput"
            visible: !dialog.inputState.isLocked
            hasError: dialog.inputState.showAttemptsLeft
            errorText: dialog.inputState.showAttemptsLeft
                       ? "Wrong passcode. " + dialog.inputState.attemptsCount + " attempts left" : ""
            onNewPasscodeEntered: {
                const code = codeInput.passcode
                if (code === "")
                    return
                // The next try starts again at the first cell.
                codeInput.reset()
                dialog.passcodeEntered(code)
            }
        }

        DSText {
            objectName: "inputLockedText"
            width: parent.width
            visible: dialog.inputState.isLocked
            textFormat: Text.PlainText
            text: "Passcode screen is temporarily blocked. Try again in " + dialog.inputState.lockSecondsLeft + "s..."
        }
    }

    footerItems: [
        OutlineButton {
            objectName: "enterPasscodeCancelButton"
            visible: dialog.cancellable
            text: qtApp.i18n("cancel")
            onClicked: dialog.close()
        },
        TextButton {
            objectName: "forgotPasscodeButton"
            visible: !dialog.inputState.isLocked
            text: qtApp.i18n("link_Forgot_passcode_settings_passcode")
            onClicked: dialog.forgotPasscodeClicked()
        }
    ]
}
