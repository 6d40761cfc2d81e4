import QtQuick
import Controller 1.0

// Entering the passcode, to check it (validation) or to unlock, with the way out by e-mail when
// it is forgotten. Wrong codes show nothing of their own: the host's attempts count and input
// lock drive the dialog.
Item {
    id: flow

    property bool dim: true
    property bool modal: true
    // Above the layer that holds the flow, when that layer is itself a pop-up.
    property real popupZ: 0
    readonly property alias entryDialog: entryDialog
    readonly property alias resetDialog: resetDialog
    readonly property alias resetUnavailableDialog: resetUnavailableDialog

    signal flowFinishedWithValidPasscode(string passcode)
    signal flowFinishedWithUnlock()

    property bool unlocking: false

    function startUnlockFlow() {
        flow.unlocking = true
        entryDialog.flowTitle = qtApp.i18n("label_Enter_passcode_passcode")
        entryDialog.cancellable = false
        entryDialog.open()
        takeFocus()
    }

    function finishUnlockFlow() {
        entryDialog.close()
        resetDialog.close()
        resetUnavailableDialog.close()
    }

    function startValidationFlow() {
        flow.unlocking = false
        entryDialog.flowTitle = qtApp.i18n("label_Enter_current_passcode_settings_passcode")
        entryDialog.cancellable = true
        entryDialog.open()
    }

    function takeFocus() {
        if (resetDialog.visible)
            resetDialog.takeFocus()
        else
            entryDialog.takeFocus()
    }

    function checkPasscode(code) {
        if (flow.unlocking) {
            Api.passcode.tryUnlock(code, () => {
                entryDialog.close()
                flow.flowFinishedWithUnlock()
            })
        } else {
            Api.passcode.tryCheckPasscode(code, () => {
                flow.flowFinishedWithValidPasscode(code)
                entryDialog.close()
            })
        }
    }

    function forgotPasscode() {
        if (Api.profile.isLoggedIn)
            resetDialog.open()
        else
            resetUnavailableDialog.open()
    }

    Connections {
        target: Api.passcode.inputState
        function onIsLockedChanged() {
            if (Api.passcode.inputState.isLocked && entryDialog.visible) {
                resetDialog.close()
                resetUnavailableDialog.close()
            }
        }
    }

    EnterPasscodeDialog {
        id: entryDialog
        z: flow.popupZ
        dim: flow.dim
        modal: flow.modal
        onPasscodeEntered: code => flow.checkPasscode(code)
        onForgotPasscodeClicked: flow.forgotPasscode()
    }

    ResetPasscodeDialog {
        id: resetDialog
        z: flow.popupZ + 1
        onClosed: if (entryDialog.visible) entryDialog.takeFocus()
    }

    PasscodeResetUnavailableDialog {
        id: resetUnavailableDialog
        z: flow.popupZ + 1
    }
}
