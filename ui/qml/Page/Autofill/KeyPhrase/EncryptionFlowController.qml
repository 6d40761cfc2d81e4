import QtQuick
import Controller 1.0

// Moves between the key-phrase dialogs as the user answers and the host replies. Only the buttons
// reject: a dialog closed from code (sign-out, the window hidden) ends its flow without a reject
// action. A reply that comes after its dialog was closed that way changes no dialog.
Item {
    id: flow

    property EncryptionApi api: null

    readonly property alias backupDialog: backup
    readonly property alias confirmDialog: confirm
    readonly property alias enterDialog: enter
    readonly property alias disablePasswordSyncDialog: disableSync
    readonly property alias resetDialog: reset
    readonly property alias disableEncryptionDialog: disableEncryption
    readonly property var dialogs: [backup, confirm, enter, disableSync, reset, disableEncryption]
    readonly property bool anyDialogShown: dialogs.some(dialog => dialog.visible)

    function startEnable() {
        if (flow.anyDialogShown)
            return
        flow.api.generateKeyPhrase(words => backup.openWith(words))
    }

    function startApply() {
        if (enter.visible)
            return
        flow.dialogs.forEach(dialog => dialog.close())
        enter.open()
    }

    function startDisable() {
        if (flow.anyDialogShown)
            return
        disableEncryption.open()
    }

    function forgetWords() {
        backup.words = []
        confirm.words = []
    }

    function logError(text) {
        console.error(text)
    }

    function enableAnswered(result) {
        if (!confirm.visible)
            return
        switch (result) {
        case "SUCCESS":
            flow.forgetWords()
            confirm.accept()
            break
        case "ALREADY_ENABLED":
            Api.notification.showMsg("Encryption was enabled on another device")
            flow.forgetWords()
            confirm.reject()
            break
        case "ERROR":
            confirm.unlockButtons()
            Api.notification.showTryLaterMsg()
            flow.logError("Enable encryption finished with error!")
            break
        default:
            flow.logError("Unknown key phrase check result: " + result)
        }
    }

    function verifyAnswered(result) {
        if (!enter.visible)
            return
        switch (result) {
        case "SUCCESS":
            flow.forgetWords()
            enter.close()
            break
        case "ENCRYPTION_DISABLED":
            Api.notification.showMsg("Encryption was disabled on another device")
            enter.close()
            break
        case "INVALID_KEY_PHRASE":
            enter.showKeyPhraseError()
            break
        case "ERROR":
            enter.unlockButtons()
            Api.notification.showTryLaterMsg()
            flow.logError("KeyPhrase verification finished with error!")
            break
        default:
            flow.logError("Unknown key phrase check result: " + result)
        }
    }

    function resetAnswered(result) {
        if (!reset.visible)
            return
        switch (result) {
        case "SUCCESS":
            console.debug("Key phrase reset successful")
            reset.accept()
            break
        case "ALREADY_DISABLED":
            Api.notification.showMsg("Encryption was disabled on another device")
            reset.accept()
            break
        case "ERROR":
            reset.unlockButtons()
            Api.notification.showTryLaterMsg()
            flow.logError("Key phrase reset finished with error!")
            break
        default:
            flow.logError("Unknown key phrase reset result: " + result)
        }
    }

    function disableAnswered(result) {
        if (!disableEncryption.visible)
            return
        switch (result) {
        case "SUCCESS":
            disableEncryption.accept()
            break
        case "ALREADY_DISABLED":
            Api.notification.showMsg("Encryption already disabled")
            disableEncryption.accept()
            break
        case "ERROR":
            disableEncryption.unlockButtons()
            Api.notification.showTryLaterMsg()
            flow.logError("Encryption disable finished with error!")
            break
        default:
            flow.logError("Unknown encryption disable result: " + result)
        }
    }

    Connections {
        target: flow.api
        function onStartEnableEncryptionFlow() {
            flow.startEnable()
        }
        function onStartApplyEncryptionFlow() {
            flow.startApply()
        }
        function onStartDisableEncryptionFlow() {
            flow.startDisable()
        }
    }

    BackupKeyPhrase {
        id: backup
        onAccepted: confirm.openWith(backup.words)
        // The user keeps the plain password sync they asked for, without enhanced encryption.
        onRejected: Api.sync.setPasswordsState(true)
    }

    ConfirmKeyPhrase {
        id: confirm
        onContinueClick: flow.api.enable(confirm.words, result => flow.enableAnswered(result))
        onBackClick: {
            confirm.close()
            backup.openWith(backup.words)
        }
        // Only after "ALREADY_ENABLED": the account is encrypted already, sync with its key.
        onRejected: Api.sync.setPasswordsState(true)
    }

    EnterKeyPhrase {
        id: enter
        onCheckKeyPhrase: keyPhrase => flow.api.verifyKeyPhrase(keyPhrase, result => flow.verifyAnswered(result))
        onForgotKeyPhrase: {
            enter.close()
            reset.open()
        }
        onRejected: disableSync.open()
    }

    DisablePasswordSyncDialog {
        id: disableSync
        onAccepted: Api.sync.setPasswordsState(false)
        onRejected: enter.open()
    }

    ResetKeyPhrase {
        id: reset
        onKeyPhraseResetRequested: flow.api.reset(result => flow.resetAnswered(result))
        onRejected: enter.open()
    }

    DisableEncryption {
        id: disableEncryption
        onDisableEncryptionClicked: flow.api.disable(result => flow.disableAnswered(result))
    }
}
