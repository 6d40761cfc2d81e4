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
        tryVerify(() => flow.backupDialog.opened, 20000)
    }

    function toConfirm() {
        openBackup()
        mouseClick(button(flow.backupDialog, "backupWrittenDownBox"))
        mouseClick(button(flow.backupDialog, "backupContinueButton"))
        tryVerify(() => flow.confirmDialog.opened, 20000)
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
        tryVerify(() => flow.enterDialog.opened, 20000)
        const field = findChild(flow.enterDialog.contentItem, "keyPhraseField")
        field.text = words.join(" ")
        mouseClick(button(flow.enterDialog, "keyPhraseConfirmButton"))
        return button(flow.enterDialog, "keyPhraseConfirmButton")
    }

    function toResetting(reply) {
        reply(hostFake, "resetEncryption")
        Api.encryption.startApplyEncryptionFlow()
        tryVerify(() => flow.enterDialog.opened, 20000)
        mouseClick(button(flow.enterDialog, "forgotKeyPhraseButton"))
        tryVerify(() => flow.resetDialog.opened, 20000)
        mouseClick(button(flow.resetDialog, "resetKeyPhraseButton"))
        return button(flow.resetDialog, "resetKeyPhraseButton")
    }

    function toDisabling(reply) {
        reply(hostFake, "disableEncryption")
        Api.encryption.status.name = "ENABLED"
        Api.encryption.switchEncryption()
        tryVerify(() => flow.disableEncryptionDialog.opened, 20000)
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
            { tag: "enable SUCCESS", forgets: true, to: toEnabling, reply: answer("SUCCESS"), shown: [], toast: "",
              logs: [], datatypes: [passwordsOn], syncs: 1, waiting: false },
            { tag: "enable ALREADY_ENABLED", forgets: true, to: toEnabling, reply: answer("ALREADY_ENABLED"), shown: [],
              toast: "Encryption was enabled on another device", logs: [], datatypes: [passwordsOn, passwordsOn],
              syncs: 1, waiting: false },
            { tag: "enable ERROR", forgets: false, to: toEnabling, reply: answer("ERROR"), shown: ["confirmKeyPhraseDialog"],
              toast: tryLater, logs: ["critical: Enable encryption finished with error!"], datatypes: [], syncs: 0,
              waiting: false },
            { tag: "enable unexpected", forgets: false, to: toEnabling, reply: answer("MAYBE"), shown: ["confirmKeyPhraseDialog"],
              toast: "", logs: ["critical: Unknown key phrase check result: MAYBE"], datatypes: [], syncs: 0,
              waiting: true },
            { tag: "enable failure reply", forgets: false, to: toEnabling, reply: failure, shown: ["confirmKeyPhraseDialog"],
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
        tryVerify(() => pressed.loading, 5000, "the pressed button waits for the host")
        const before = hostFake.sent.length
        LogProbe.clear()
        hostFake.releaseHeld()
        tryVerify(() => shownDialogs().join() === data.shown.join(), 5000, "dialogs shown: " + shownDialogs())
        wait(0)
        compare(Api.notification.notificationVisible ? Api.notification.notificationText : "", data.toast)
        compare(criticalLogs(), data.logs)
        compare(named(before, "SyncSetupSetDatatypes"), data.datatypes)
        firePasswordSync()
        compare(named(before, "syncPasswords").length, data.syncs)
        if (data.shown.length > 0)
            compare(pressed.loading, data.waiting)
        if (data.forgets !== undefined) {
            compare(flow.backupDialog.words.length === 0, data.forgets, "the backup's words")
            compare(flow.confirmDialog.words.length === 0, data.forgets, "the confirm dialog's words")
        }
    }

    // The steps the user takes between host calls, and what each sends.
    function test_user_steps_data() {
        const passwordsOff = '{"data":{"args":["SyncSetupSetDatatypes_<n>","{\\"sync\\":{\\"passwords\\":false}}"],"message":"SyncSetupSetDatatypes","type":"webMessageCall"},"receiver":"settings"}'
        return [
            { tag: "backup Cancel keeps plain password sync", steps: () => {
                openBackup()
                mouseClick(button(flow.backupDialog, "backupCancelButton"))
            }, shown: [], datatypes: [passwordsOn], syncs: 1 },
            { tag: "enter Cancel offers to turn password sync off", steps: () => {
                Api.encryption.startApplyEncryptionFlow()
                tryVerify(() => flow.enterDialog.opened, 20000)
                mouseClick(button(flow.enterDialog, "keyPhraseCancelButton"))
            }, shown: ["disablePasswordSyncDialog"], datatypes: [], syncs: 0 },
            { tag: "disable sync Disable turns password sync off", steps: () => {
                Api.encryption.startApplyEncryptionFlow()
                tryVerify(() => flow.enterDialog.opened, 20000)
                mouseClick(button(flow.enterDialog, "keyPhraseCancelButton"))
                tryVerify(() => flow.disablePasswordSyncDialog.opened, 20000)
                mouseClick(button(flow.disablePasswordSyncDialog, "disablePasswordSyncButton"))
            }, shown: [], datatypes: [passwordsOff], syncs: 0 },
            { tag: "disable sync Back returns to the key phrase", steps: () => {
                Api.encryption.startApplyEncryptionFlow()
                tryVerify(() => flow.enterDialog.opened, 20000)
                mouseClick(button(flow.enterDialog, "keyPhraseCancelButton"))
                tryVerify(() => flow.disablePasswordSyncDialog.opened, 20000)
                mouseClick(button(flow.disablePasswordSyncDialog, "disablePasswordSyncBackButton"))
            }, shown: ["enterKeyPhraseDialog"], datatypes: [], syncs: 0 },
            { tag: "reset Cancel returns to the key phrase", steps: () => {
                Api.encryption.startApplyEncryptionFlow()
                tryVerify(() => flow.enterDialog.opened, 20000)
                mouseClick(button(flow.enterDialog, "forgotKeyPhraseButton"))
                tryVerify(() => flow.resetDialog.opened, 20000)
                mouseClick(button(flow.resetDialog, "resetKeyPhraseCancelButton"))
            }, shown: ["enterKeyPhraseDialog"], datatypes: [], syncs: 0 },
            { tag: "disable encryption Cancel ends the flow", steps: () => {
                Api.encryption.status.name = "ENABLED"
                Api.encryption.switchEncryption()
                tryVerify(() => flow.disableEncryptionDialog.opened, 20000)
                mouseClick(button(flow.disableEncryptionDialog, "disableEncryptionCancelButton"))
            }, shown: [], datatypes: [], syncs: 0 },
        ]
    }

    function test_user_steps(data) {
        const before = hostFake.sent.length
        data.steps()
        tryVerify(() => shownDialogs().join() === data.shown.join(), 5000, "dialogs shown: " + shownDialogs())
        compare(named(before, "SyncSetupSetDatatypes"), data.datatypes)
        firePasswordSync()
        compare(named(before, "syncPasswords").length, data.syncs)
        compare(named(before, "disableEncryption").length + named(before, "resetEncryption").length, 0)
    }

    // Sign-out and hiding the window close the dialog they find open; no reject action runs and a
    // late answer opens nothing and shows no notice.
    function test_closing_from_code_runs_no_reject_action_data() {
        return [
            { tag: "backup, signed out", open: openBackup, close: "signOut" },
            { tag: "backup, window hidden", open: openBackup, close: "closeAllDialogs" },
            { tag: "confirm while enabling, signed out", open: () => { hostFake.hold("enableEncryption"); toEnabling(answer("ALREADY_ENABLED")) }, close: "signOut",
              apiSteps: 1 },
            { tag: "enter, signed out", open: () => { Api.encryption.startApplyEncryptionFlow() }, close: "signOut" },
            { tag: "reset while resetting, window hidden", open: () => { hostFake.hold("resetEncryption"); toResetting(answer("SUCCESS")) }, close: "closeAllDialogs",
              apiSteps: 1 },
            { tag: "disable encryption, window hidden", open: () => {
                Api.encryption.status.name = "ENABLED"
                Api.encryption.switchEncryption()
            }, close: "closeAllDialogs" },
        ]
    }

    function test_closing_from_code_runs_no_reject_action(data) {
        data.open()
        tryVerify(() => shownDialogs().length === 1)
        const before = hostFake.sent.length
        if (data.close === "signOut")
            hostFake.pushEvent("sync-status-changed", '[{"signedIn":false}]')
        else
            Api.navigation.closeAllDialogs()
        tryVerify(() => shownDialogs().length === 0)
        hostFake.releaseHeld()
        wait(0)
        compare(shownDialogs(), [])
        // The encryption controller's own step after an answer still runs; the dialog's reject
        // after "ALREADY_ENABLED" would have sent a second one.
        compare(named(before, "SyncSetupSetDatatypes"), data.apiSteps ? [passwordsOn] : [])
        verify(!Api.notification.notificationVisible)
    }

    function test_signed_out_or_invalid_status_blocks_what_needs_a_key_data() {
        return [
            { tag: "signed out", signedIn: false, status: "", sent: [] },
            { tag: "invalid status", signedIn: true, status: "INVALID", sent: ["verifyKeyPhrase", "resetEncryption"] },
            { tag: "status not known yet", signedIn: true, status: "",
              sent: ["generateWordsForKeyPhrase", "enableEncryption", "disableEncryption", "verifyKeyPhrase", "resetEncryption"] },
        ]
    }

    function test_signed_out_or_invalid_status_blocks_what_needs_a_key(data) {
        if (!data.signedIn) {
            hostFake.pushEvent("sync-status-changed", '[{"signedIn":false}]')
            tryVerify(() => !Api.profile.isLoggedIn)
        }
        Api.encryption.status.name = data.status
        const before = hostFake.sent.length
        LogProbe.clear()
        const ignore = () => {}
        Api.encryption.generateKeyPhrase(ignore)
        Api.encryption.enable(words, ignore)
        Api.encryption.disable(ignore)
        Api.encryption.verifyKeyPhrase(words, ignore)
        Api.encryption.reset(ignore)
        Api.encryption.checkStatus()
        const sentNames = settingsCommands(before).map(text => JSON.parse(text).data.func_name)
        compare(sentNames, data.sent.concat(data.signedIn ? ["getEncryptionStatus"] : []))
        compare(LogProbe.messages.some(line => line.includes("resetEncryption called when not logged in")), !data.signedIn)
    }

    function test_enable_flow_does_not_start_under_an_invalid_status() {
        Api.encryption.status.name = "INVALID"
        hostFake.setReply("generateWordsForKeyPhrase", JSON.stringify([words]))
        const before = hostFake.sent.length
        Api.encryption.switchEncryption()
        compare(named(before, "generateWordsForKeyPhrase"), [], "no words asked for")
        compare(shownDialogs(), [])
    }

    function test_apply_flow_opens_the_enter_dialog_once() {
        const opened = openedSpy
        opened.clear()
        hostFake.exec(JSON.stringify({ "receiver": "settings", "data": { "type": "functionCall", "func_name": "navigateTo", "args": ["enterKeyPhrase"] } }))
        hostFake.exec(JSON.stringify({ "receiver": "settings", "data": { "type": "functionCall", "func_name": "navigateTo", "args": ["enterKeyPhrase"] } }))
        tryVerify(() => flow.enterDialog.opened, 20000)
        wait(0)
        compare(opened.count, 1)
        compare(shownDialogs(), ["enterKeyPhraseDialog"])
    }

    SignalSpy { id: openedSpy; target: flow.enterDialog; signalName: "aboutToShow" }

    function test_key_phrase_word_count_data() {
        return [
            { tag: "empty", text: "", count: "0/7", enabled: false },
            { tag: "runs of white space", text: "  a  b\tc\nd e f g ", count: "7/7", enabled: true },
            { tag: "eight words", text: "a b c d e f g h", count: "8/7", enabled: false },
            { tag: "case kept", text: "Alpha bravo CHARLIE delta echo foxtrot golf", count: "7/7", enabled: true },
        ]
    }

    function test_key_phrase_word_count(data) {
        hostFake.hold("verifyKeyPhrase")
        hostFake.setReply("verifyKeyPhrase", '["SUCCESS"]')
        Api.encryption.startApplyEncryptionFlow()
        tryVerify(() => flow.enterDialog.opened, 20000)
        const field = findChild(flow.enterDialog.contentItem, "keyPhraseField")
        field.text = data.text
        compare(field.hint, data.count)
        const confirm = button(flow.enterDialog, "keyPhraseConfirmButton")
        compare(confirm.enabled, data.enabled)
        if (!data.enabled)
            return
        const before = hostFake.sent.length
        mouseClick(confirm)
        verify(confirm.loading)
        verify(confirm.enabled, "Confirm stays enabled while the host checks")
        mouseClick(confirm)
        const sentWords = JSON.stringify(data.text.trim().split(/\s+/))
        // One request however often the waiting button is pressed.
        compare(named(before, "verifyKeyPhrase"),
                ['{"data":{"args":["verifyKeyPhrase_<n>",' + sentWords + '],"func_name":"verifyKeyPhrase","type":"functionCall"},"receiver":"settings"}'])
    }

    function test_wrong_key_phrase_shows_error_until_text_changes() {
        toVerifying(answer("INVALID_KEY_PHRASE"))
        const field = findChild(flow.enterDialog.contentItem, "keyPhraseField")
        tryCompare(field, "error", "Key phrase is incorrect")
        verify(flow.enterDialog.visible)
        field.text = field.text + " "
        compare(field.error, "")
    }

    // A grid in a known order: a b c d e / f g.
    function openGridInOrder() {
        toConfirm()
        const grid = flow.confirmDialog.grid
        words.forEach((word, cell) => grid.moveChip(grid.chipWords.indexOf(word), cell))
        waitForChipsAtRest(grid)
        return grid
    }

    function cellCentre(grid, cell) {
        return Qt.point((cell % grid.columns) * grid.cellWidth + grid.cellWidth / 2,
                        Math.floor(cell / grid.columns) * grid.cellHeight + grid.cellHeight / 2)
    }

    function dragCell(grid, from, to) {
        waitForChipsAtRest(grid)
        const chip = findChild(grid, "confirmWord" + grid.chipOrder[from])
        const start = cellCentre(grid, from)
        const end = cellCentre(grid, to)
        mousePress(grid, start.x, start.y)
        mouseMove(grid, (start.x + end.x) / 2, (start.y + end.y) / 2, -1, Qt.LeftButton)
        mouseMove(grid, end.x, end.y, -1, Qt.LeftButton)
        compare(chip.x + chip.width / 2, end.x, "the dragged chip follows the pointer by its centre")
        mouseRelease(grid, end.x, end.y)
    }

    function test_drags_reorder_the_grid_data() {
        return [
            { tag: "first to last of the top row", from: 0, to: 4, order: "b c d e a f g" },
            { tag: "last to first", from: 6, to: 0, order: "g a b c d e f" },
            { tag: "up a row", from: 5, to: 1, order: "a f b c d e g" },
            { tag: "to an empty cell", from: 2, to: 9, order: "a b d e f g c" },
            { tag: "onto itself", from: 3, to: 3, order: "a b c d e f g" },
        ]
    }

    function test_drags_reorder_the_grid(data) {
        const letters = { alpha: "a", bravo: "b", charlie: "c", delta: "d", echo: "e", foxtrot: "f", golf: "g" }
        const grid = openGridInOrder()
        dragCell(grid, data.from, data.to)
        compare(grid.orderedWords.map(word => letters[word]).join(" "), data.order)
        waitForChipsAtRest(grid)
    }

    function test_wrong_order_shows_the_error_and_a_drag_clears_it() {
        const grid = openGridInOrder()
        const continueButton = button(flow.confirmDialog, "confirmContinueButton")
        const errorLine = findChild(flow.confirmDialog.contentItem, "confirmErrorLine")
        verify(!continueButton.enabled, "the right order still needs a drag")
        compare(errorLine.color, Qt.rgba(0, 0, 0, 0))
        dragCell(grid, 0, 1)
        verify(continueButton.enabled)
        const before = hostFake.sent.length
        mouseClick(continueButton)
        verify(flow.confirmDialog.errorShown)
        verify(errorLine.color !== Qt.rgba(0, 0, 0, 0))
        verify(!continueButton.enabled)
        compare(named(before, "enableEncryption"), [])
        dragCell(grid, 1, 0)
        verify(!flow.confirmDialog.errorShown)
        verify(continueButton.enabled)
    }

    function test_back_reopens_the_backup_with_the_same_words() {
        openGridInOrder()
        mouseClick(button(flow.confirmDialog, "confirmBackButton"))
        tryVerify(() => flow.backupDialog.opened, 20000)
        compare(shownDialogs(), ["backupKeyPhraseDialog"])
        compare(flow.backupDialog.words, words)
        verify(!button(flow.backupDialog, "backupWrittenDownBox").checked)
        verify(!button(flow.backupDialog, "backupContinueButton").enabled)
        compare(findChild(flow.backupDialog.contentItem, "backupWord7").word, "golf")
    }

    TextEdit {
        id: clipboardReader
        visible: false
    }

    function test_copy_link_puts_the_words_on_the_clipboard() {
        openBackup()
        const copyText = findChild(flow.backupDialog.contentItem, "backupCopyText")
        copyText.linkActivated("copyKey")
        clipboardReader.text = ""
        clipboardReader.paste()
        compare(clipboardReader.text, words.join(" "))
    }
}
