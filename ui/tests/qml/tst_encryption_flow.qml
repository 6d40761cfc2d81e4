import QtQuick
import QtTest
import Controller 1.0
import Page.Autofill.KeyPhrase 1.0
import TestLog 1.0

// The key-phrase flows against the fake host: what each host answer shows, sends and logs.
TestCase {
    id: testCase
    name: "EncryptionFlow"
    when: windowShown
    width: 800
    height: 600

    readonly property var words: ["alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf"]

    EncryptionFlowController {
        id: flow
        anchors.fill: parent
        api: Api.encryption
    }

    function settingsCommands(from) {
        return hostFake.sent.slice(from || 0).filter(text => JSON.parse(text).receiver === "settings")
                .map(text => text.replace(/"([A-Za-z]+)_\d+"/g, "\"$1_<n>\""))
    }

    function named(from, name) {
        return settingsCommands(from).filter(text => {
            const data = JSON.parse(text).data
            return data.func_name === name || data.message === name
        })
    }

    function criticalLogs() {
        return LogProbe.messages.filter(line => line.startsWith("critical: "))
    }

    function shownDialogs() {
        return flow.dialogs.filter(dialog => dialog.visible).map(dialog => dialog.objectName)
    }

    function button(dialog, name) {
        const found = findChild(dialog.footer, name) || findChild(dialog.contentItem, name)
        verify(found, name)
        return found
    }

    function signIn() {
        hostFake.clear()
        hostFake.setReply("SyncSetupGetStoredAccounts", '[[{"email":"ann@x.org","isVerified":true}]]')
        hostFake.pushEvent("sync-status-changed", '[{"signedIn":true}]')
        tryVerify(() => Api.profile.isLoggedIn)
    }

    // The flow's last steps leave the delayed password sync running: it fires here, not after a second.
    function firePasswordSync() {
        if (Api.sync.passwordsTimer.running) {
            Api.sync.passwordsTimer.stop()
            Api.sync.passwordsTimer.triggered()
        }
    }

    function init() {
        signIn()
        Api.encryption.status.name = ""
        Api.notification.hideCurrentMessage()
        Api.sync.passwordsTimer.stop()
        LogProbe.clear()
    }

    function cleanup() {
        Api.navigation.closeAllDialogs()
        tryVerify(() => shownDialogs().length === 0)
        Api.sync.passwordsTimer.stop()
    }

    // Puts the grid's chips in the right order the way drags do, then one press and release, which
    // every confirmation needs before Continue.
    function arrangeGrid(order) {
        const grid = flow.confirmDialog.grid
        order.forEach((word, cell) => grid.moveChip(grid.chipWords.indexOf(word), cell))
        waitForChipsAtRest(grid)
        const chip = findChild(grid, "confirmWord0")
        mousePress(chip)
        mouseRelease(chip)
    }

    // The chips slide to their cells; a press lands where a chip is, so tests wait for the slide.
    function waitForChipsAtRest(grid) {
        for (let chip = 0; chip < grid.chipWords.length; ++chip) {
            const item = findChild(grid, "confirmWord" + chip)
            const cell = grid.chipOrder.indexOf(chip)
            tryCompare(item, "x", (cell % grid.columns) * grid.cellWidth + (grid.cellWidth - item.width) / 2)
            tryCompare(item, "y", Math.floor(cell / grid.columns) * grid.cellHeight + (grid.cellHeight - item.height) / 2)
        }
    }

    function openBackup() {
        hostFake.setReply("generateWordsForKeyPhrase", JSON.stringify([words]))
        Api.encryption.switchEncryption()
        tryVerify(() => flow.backupDialog.opened)
    }

    function toConfirm() {
        openBackup()
        mouseClick(button(flow.backupDialog, "backupWrittenDownBox"))
        mouseClick(button(flow.backupDialog, "backupContinueButton"))
        tryVerify(() => flow.confirmDialog.opened)
    }

    function toEnabling(reply) {
        reply(hostFake, "enableEncryption")
        toConfirm()
        arrangeGrid(words)
        mouseClick(button(flow.confirmDialog, "confirmContinueButton"))
        return button(flow.confirmDialog, "confirmContinueButton")
    }

    function toVerifying(reply) {
        reply(hostFake, "verifyKeyPhrase")
        Api.encryption.startApplyEncryptionFlow()
        tryVerify(() => flow.enterDialog.opened)
        const field = findChild(flow.enterDialog.contentItem, "keyPhraseField")
        field.text = words.join(" ")
        mouseClick(button(flow.enterDialog, "keyPhraseConfirmButton"))
        return button(flow.enterDialog, "keyPhraseConfirmButton")
    }

    function toResetting(reply) {
        reply(hostFake, "resetEncryption")
        Api.encryption.startApplyEncryptionFlow()
        tryVerify(() => flow.enterDialog.opened)
        mouseClick(button(flow.enterDialog, "forgotKeyPhraseButton"))
        tryVerify(() => flow.resetDialog.opened)
        mouseClick(button(flow.resetDialog, "resetKeyPhraseButton"))
        return button(flow.resetDialog, "resetKeyPhraseButton")
    }

    function toDisabling(reply) {
        reply(hostFake, "disableEncryption")
        Api.encryption.status.name = "ENABLED"
        Api.encryption.switchEncryption()
        tryVerify(() => flow.disableEncryptionDialog.opened)
        mouseClick(button(flow.disableEncryptionDialog, "disableEncryptionButton"))
        return button(flow.disableEncryptionDialog, "disableEncryptionButton")
    }

    function answer(result) {
        return (host, name) => host.setReply(name, JSON.stringify([result]))
    }
    function failure(host, name) {
        host.setFailure(name, '["offline"]')
    }

    readonly property string passwordsOn: '{"data":{"args":["SyncSetupSetDatatypes_<n>","{\\"sync\\":{\\"passwords\\":true}}"],"message":"SyncSetupSetDatatypes","type":"webMessageCall"},"receiver":"settings"}'
    readonly property string tryLater: "Something went wrong,\nplease try again later"

    function test_answers_data() {
        return [
            { tag: "enable SUCCESS", to: toEnabling, reply: answer("SUCCESS"), shown: [], toast: "",
              logs: [], datatypes: [passwordsOn], syncs: 1, waiting: false },
            { tag: "enable ALREADY_ENABLED", to: toEnabling, reply: answer("ALREADY_ENABLED"), shown: [],
              toast: "Encryption was enabled on another device", logs: [], datatypes: [passwordsOn, passwordsOn],
              syncs: 1, waiting: false },
            { tag: "enable ERROR", to: toEnabling, reply: answer("ERROR"), shown: ["confirmKeyPhraseDialog"],
              toast: tryLater, logs: ["critical: Enable encryption finished with error!"], datatypes: [], syncs: 0,
              waiting: false },
            { tag: "enable unexpected", to: toEnabling, reply: answer("MAYBE"), shown: ["confirmKeyPhraseDialog"],
              toast: "", logs: ["critical: Unknown key phrase check result: MAYBE"], datatypes: [], syncs: 0,
              waiting: true },
            { tag: "enable failure reply", to: toEnabling, reply: failure, shown: ["confirmKeyPhraseDialog"],
              toast: "", logs: [], datatypes: [], syncs: 0, waiting: true },
            { tag: "verify SUCCESS", to: toVerifying, reply: answer("SUCCESS"), shown: [], toast: "", logs: [],
              datatypes: [passwordsOn], syncs: 1, waiting: false },
            { tag: "verify ENCRYPTION_DISABLED", to: toVerifying, reply: answer("ENCRYPTION_DISABLED"), shown: [],
              toast: "Encryption was disabled on another device", logs: [], datatypes: [passwordsOn], syncs: 1,
              waiting: false },
            { tag: "verify INVALID_KEY_PHRASE", to: toVerifying, reply: answer("INVALID_KEY_PHRASE"),
              shown: ["enterKeyPhraseDialog"], toast: "", logs: [], datatypes: [passwordsOn], syncs: 1,
              waiting: false },
            { tag: "verify ERROR", to: toVerifying, reply: answer("ERROR"), shown: ["enterKeyPhraseDialog"],
              toast: tryLater, logs: ["critical: KeyPhrase verification finished with error!"],
              datatypes: [passwordsOn], syncs: 1, waiting: false },
            { tag: "verify unexpected", to: toVerifying, reply: answer("MAYBE"), shown: ["enterKeyPhraseDialog"],
              toast: "", logs: ["critical: Unknown key phrase check result: MAYBE"], datatypes: [passwordsOn],
              syncs: 1, waiting: true },
            { tag: "verify failure reply", to: toVerifying, reply: failure, shown: ["enterKeyPhraseDialog"],
              toast: "", logs: [], datatypes: [], syncs: 0, waiting: true },
            { tag: "reset SUCCESS", to: toResetting, reply: answer("SUCCESS"), shown: [], toast: "", logs: [],
              datatypes: [passwordsOn], syncs: 1, waiting: false },
            { tag: "reset ALREADY_DISABLED", to: toResetting, reply: answer("ALREADY_DISABLED"), shown: [],
              toast: "Encryption was disabled on another device", logs: [], datatypes: [passwordsOn], syncs: 1,
              waiting: false },
            { tag: "reset ERROR", to: toResetting, reply: answer("ERROR"), shown: ["resetKeyPhraseDialog"],
              toast: tryLater, logs: ["critical: Key phrase reset finished with error!"], datatypes: [passwordsOn],
              syncs: 1, waiting: false },
            { tag: "reset unexpected", to: toResetting, reply: answer("MAYBE"), shown: ["resetKeyPhraseDialog"],
              toast: "", logs: ["critical: Unknown key phrase reset result: MAYBE"], datatypes: [passwordsOn],
              syncs: 1, waiting: true },
            { tag: "disable SUCCESS", to: toDisabling, reply: answer("SUCCESS"), shown: [], toast: "", logs: [],
              datatypes: [], syncs: 0, waiting: false },
            { tag: "disable ALREADY_DISABLED", to: toDisabling, reply: answer("ALREADY_DISABLED"), shown: [],
              toast: "Encryption already disabled", logs: [], datatypes: [], syncs: 0, waiting: false },
            { tag: "disable ERROR", to: toDisabling, reply: answer("ERROR"), shown: ["disableEncryptionDialog"],
              toast: tryLater, logs: ["critical: Encryption disable finished with error!"], datatypes: [], syncs: 0,
              waiting: false },
            { tag: "disable unexpected", to: toDisabling, reply: answer("MAYBE"), shown: ["disableEncryptionDialog"],
              toast: "", logs: ["critical: Unknown encryption disable result: MAYBE"], datatypes: [], syncs: 0,
              waiting: true },
        ]
    }

    function test_answers(data) {
        hostFake.hold(data.tag.split(" ")[0] === "enable" ? "enableEncryption"
                      : data.tag.split(" ")[0] === "verify" ? "verifyKeyPhrase"
                      : data.tag.split(" ")[0] === "reset" ? "resetEncryption" : "disableEncryption")
        const pressed = data.to(data.reply)
        tryVerify(() => pressed.loading, 1000, "the pressed button waits for the host")
        const before = hostFake.sent.length
        LogProbe.clear()
        hostFake.releaseHeld()
        tryVerify(() => shownDialogs().join() === data.shown.join(), 1000, "dialogs shown: " + shownDialogs())
        wait(0)
        compare(Api.notification.notificationVisible ? Api.notification.notificationText : "", data.toast)
        compare(criticalLogs(), data.logs)
        compare(named(before, "SyncSetupSetDatatypes"), data.datatypes)
        firePasswordSync()
        compare(named(before, "syncPasswords").length, data.syncs)
        if (data.shown.length > 0)
            compare(pressed.loading, data.waiting)
    }
}
