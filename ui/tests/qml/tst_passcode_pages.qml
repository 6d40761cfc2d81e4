import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Controller 1.0
import Page.Passcode 1.0

// The passcode section and its flows as a user drives them: clicks and typed digits in, commands
// to the host and what the pages show out. The host's replies are sent by hand, when a test says.
TestCase {
    id: testCase
    name: "PasscodePages"
    when: windowShown
    visible: true
    width: 800
    height: 700

    readonly property string knownCode: "111111"

    StackView {
        id: stack
        anchors.fill: parent
        // As in the settings window: pages change without animation.
        pushEnter: null
        pushExit: null
        popEnter: null
        popExit: null
        initialItem: PasscodeSettingsPage {
            id: page
            width: stack.width
            stack: stack
        }
    }

    function find(name) {
        return findChild(testCase.parent, name)
    }

    function exec(receiver, data) {
        hostFake.exec(JSON.stringify({ "receiver": receiver, "data": data }))
    }

    function prefsReply(key, value) {
        exec("prefs", { "type": "preferenceResponse", "callback_id": key, "args": [value] })
    }

    function hostCalls(funcName, args) {
        exec("passcode", { "type": "functionCall", "func_name": funcName, "args": args })
    }

    function passcodeCommands() {
        return hostFake.sent.map(text => JSON.parse(text)).filter(cmd => cmd.receiver === "passcode")
    }

    // The host's answer to the latest request of that function.
    function answer(funcName, success, args) {
        const requests = passcodeCommands().filter(cmd => cmd.data.func_name === funcName)
        verify(requests.length > 0, "no " + funcName + " sent")
        exec("passcode", { "type": "functionResponse", "callback_id": requests[requests.length - 1].data.callback_id,
                           "success": success, "args": args || [] })
    }

    function typeDigits(digits) {
        for (const digit of digits)
            keyClick(digit)
    }

    function clickNamed(name) {
        const item = find(name)
        verify(item, name)
        verify(item.visible, name + " visible")
        // A pop-up that has just opened lays its footer out on the next polish.
        waitForItemPolished(item.parent)
        mouseClick(item)
    }

    function setHash(hash) {
        prefsReply("kurno.passcode.hash", hash)
    }

    function closeEverything() {
        Api.navigation.closeAllDialogs()
        const dialogs = [page.setDialog, page.entryFlow.resetDialog, page.entryFlow.resetUnavailableDialog]
        dialogs.forEach(d => d.close())
        tryVerify(() => !page.entryFlow.entryDialog.visible && !page.setDialog.visible
                        && !page.entryFlow.resetDialog.visible)
        stack.pop(null)
        hostCalls("unlockInput", [])
        hostCalls("attemptsCount", [3])
        Api.notification.hideCurrentMessage()
    }

    function initTestCase() {
        Api.passcode.init()
        prefsReply("kurno.passcode.app_lock_area", true)
        prefsReply("kurno.passcode.private_lock_area", false)
        prefsReply("kurno.passcode.profile_lock_area", false)
    }

    function init() {
        hostFake.clear()
    }

    function cleanup() {
        closeEverything()
    }

    function test_enable_as_a_new_user() {
        setHash("")
        verify(find("enablePasscodeRow").visible)
        for (const name of ["lockAreasRow", "autoLockRow", "changePasscodeRow", "biometryRow"])
            verify(!find(name).visible, name + " hidden without a passcode")
        verify(!find("enablePasscodeSwitch").checked)

        clickNamed("enablePasscodeRow")
        const dialog = page.setDialog
        tryVerify(() => dialog.opened, 20000)
        verify(!find("enablePasscodeSwitch").checked, "a click does not move the switch")
        compare(dialog.title, qtApp.i18n("label_Set_passcode_addittional_settings_passcode"))
        typeDigits("123456")
        clickNamed("setPasscodeStepButton")
        compare(dialog.title, qtApp.i18n("label_Confirm_passcode_addittional_settings_passcode"))
        typeDigits("654321")
        clickNamed("setPasscodeStepButton")
        compare(find("setPasscodeInput").errorText, "Passcodes do not match. Try again")
        verify(dialog.visible && dialog.confirmStep, "a mismatch stays in the confirm step")
        compare(passcodeCommands(), [])

        typeDigits("123456")
        keyClick(Qt.Key_Return)
        tryVerify(() => !dialog.visible)
        compare(hostFake.sent.filter(text => text.indexOf('"passcode"') > 0),
                ['{"data":{"args":["123456"],"func_name":"enablePasscode","type":"functionCall"},"receiver":"passcode"}'])
        compare(Api.notification.notificationText, qtApp.i18n("popup_Passcode_has_been_set_settings_passcode"))
        verify(!find("enablePasscodeSwitch").checked, "on only when the host has the hash")
        setHash("c2FsdGVk")
        verify(find("enablePasscodeSwitch").checked)
        verify(find("changePasscodeRow").visible)
    }

    function test_validated_flows_data() {
        return [
            { tag: "disable, accepted", row: "enablePasscodeRow", success: true,
              then: () => {
                  answer("disablePasscode", true)
                  return qtApp.i18n("popup_Passcode_has_been_disabled_settings_passcode")
              },
              commands: ["tryCheckPasscode 111111", "disablePasscode 111111"], depth: 1 },
            { tag: "disable, wrong code", row: "enablePasscodeRow", success: false,
              commands: ["tryCheckPasscode 111111"], depth: 1 },
            { tag: "change, accepted", row: "changePasscodeRow", success: true,
              then: () => {
                  tryVerify(() => page.setDialog.opened, 20000)
                  compare(page.setDialog.title, qtApp.i18n("label_Set_new_passcode_addittional_settings_passcode"))
                  typeDigits("222222")
                  keyClick(Qt.Key_Return)
                  compare(page.setDialog.title, qtApp.i18n("label_Confirm_new_passcode_addittional_settings_passcode"))
                  typeDigits("222222")
                  keyClick(Qt.Key_Return)
                  answer("updatePasscode", true)
                  return qtApp.i18n("popup_Passcode_has_been_changed_settings_passcode")
              },
              commands: ["tryCheckPasscode 111111", "updatePasscode 111111,222222"], depth: 1 },
            { tag: "change, wrong code", row: "changePasscodeRow", success: false,
              commands: ["tryCheckPasscode 111111"], depth: 1 },
            { tag: "lock areas, accepted", row: "lockAreasRow", success: true,
              then: () => {
                  compare(stack.currentItem.currentPasscode, testCase.knownCode)
                  return ""
              },
              commands: ["tryCheckPasscode 111111"], depth: 2 },
            { tag: "lock areas, wrong code", row: "lockAreasRow", success: false,
              commands: ["tryCheckPasscode 111111"], depth: 1 },
        ]
    }

    function test_validated_flows(data) {
        setHash("c2FsdGVk")
        clickNamed(data.row)
        const dialog = page.entryFlow.entryDialog
        tryVerify(() => dialog.opened, 20000)
        compare(dialog.title, qtApp.i18n("label_Enter_current_passcode_settings_passcode"))
        typeDigits(testCase.knownCode)
        tryVerify(() => passcodeCommands().length === 1)
        compare(find("enterPasscodeInput").internal.rawText, "", "a sent code leaves the cells")
        answer("tryCheckPasscode", data.success)
        let notice = ""
        if (data.success) {
            tryVerify(() => !dialog.visible)
            notice = data.then()
        } else {
            verify(dialog.visible, "a wrong code keeps the dialog")
            hostCalls("attemptsCount", [2])
            compare(find("enterPasscodeInput").errorText, "Wrong passcode. 2 attempts left")
            verify(find("enterPasscodeInput").hasError)
            hostCalls("attemptsCount", [3])
            verify(!find("enterPasscodeInput").hasError)
        }
        const sent = passcodeCommands().map(cmd => cmd.data.func_name + " " + cmd.data.args.join(","))
        compare(sent, data.commands)
        for (const cmd of passcodeCommands())
            verify(cmd.data.callback_id.startsWith(cmd.data.func_name + "_"), "a reply is expected")
        compare(Api.notification.notificationVisible ? Api.notification.notificationText : "", notice)
        compare(stack.depth, data.depth)
    }

    function test_closing_the_entry_dialog_drops_the_flow() {
        setHash("c2FsdGVk")
        clickNamed("changePasscodeRow")
        tryVerify(() => page.entryFlow.entryDialog.opened, 20000)
        clickNamed("enterPasscodeCancelButton")
        tryVerify(() => !page.entryFlow.entryDialog.visible)
        compare(page.afterValidation, null)
        clickNamed("lockAreasRow")
        tryVerify(() => page.entryFlow.entryDialog.opened, 20000)
        typeDigits(testCase.knownCode)
        tryVerify(() => passcodeCommands().length === 1)
        answer("tryCheckPasscode", true)
        tryVerify(() => stack.depth === 2)
        verify(!page.setDialog.visible, "the cancelled change flow does not run")
    }

    function test_input_lock_counts_down_and_hides_the_input() {
        setHash("c2FsdGVk")
        hostFake.setReply("SyncSetupGetStoredAccounts", '[[{"email":"user@example.org","isVerified":true}]]')
        hostFake.pushEvent("sync-status-changed", '[{"signedIn":true}]')
        tryVerify(() => Api.profile.email === "user@example.org")
        clickNamed("enablePasscodeRow")
        const dialog = page.entryFlow.entryDialog
        tryVerify(() => dialog.opened, 20000)
        clickNamed("forgotPasscodeButton")
        tryVerify(() => page.entryFlow.resetDialog.opened, 20000)

        const state = Api.passcode.inputState
        hostCalls("lockInput", [Date.now() + 2500])
        compare(dialog.title, "Too many attempts")
        tryVerify(() => !page.entryFlow.resetDialog.visible)
        verify(!find("enterPasscodeInput").visible)
        verify(!find("forgotPasscodeButton").visible)
        let readings = [find("inputLockedText").text]
        for (let tick = 0; tick < 8; ++tick) {
            state.ticker.triggered()
            readings.push(find("inputLockedText").text)
        }
        const text = seconds => "Passcode screen is temporarily blocked. Try again in " + seconds + "s..."
        compare(readings, [3, 2, 1, 0, 0, 0, 0, 0, 0].map(text))
        hostCalls("unlockInput", [])
        compare(dialog.title, qtApp.i18n("label_Enter_current_passcode_settings_passcode"))
        verify(find("enterPasscodeInput").visible)
        verify(find("forgotPasscodeButton").visible)
    }

    function test_auto_lock_choices() {
        setHash("c2FsdGVk")
        const box = find("autoLockBox")
        compare(box.textAt(0), "15 sec.", "this build is not a release build")
        compare(box.count, 8)
        prefsReply("kurno.passcode.auto_lock_time", 180)
        compare(box.currentText, "3 min.")
        ignoreWarning("Autolock time not found: 120")
        prefsReply("kurno.passcode.auto_lock_time", 120)
        compare(box.currentText, "3 min.", "an unknown value keeps the selection")
        compare(passcodeCommands(), [], "a value from the host is not sent back")
        box.forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(box.currentText, "5 min.")
        compare(hostFake.sent, ['{"data":{"args":[300],"func_name":"setAutoLockTime","type":"functionCall"},"receiver":"passcode"}'])
    }

    function test_reset_email_field_data() {
        return [
            { tag: "plain address", text: "user@example.org", accepted: true },
            { tag: "sub-domain", text: "a.b@mail.example.co.uk", accepted: true },
            { tag: "no at sign", text: "user.example.org", accepted: false },
            { tag: "no dot after the at sign", text: "user@localhost", accepted: false },
            { tag: "nothing before the at sign", text: "@example.org", accepted: false },
            { tag: "nothing after the dot", text: "user@example.", accepted: false },
            { tag: "empty", text: "", accepted: false },
        ]
    }

    function test_reset_email_field(data) {
        const dialog = page.entryFlow.resetDialog
        dialog.open()
        tryVerify(() => dialog.opened, 20000)
        find("resetEmailField").text = data.text
        compare(find("resetContinueButton").enabled, data.accepted)
    }

    function test_reset_by_email_code() {
        setHash("c2FsdGVk")
        hostFake.setReply("SyncSetupGetStoredAccounts", '[[{"email":"user@example.org","isVerified":true}]]')
        hostFake.pushEvent("sync-status-changed", '[{"signedIn":true}]')
        tryVerify(() => Api.profile.isLoggedIn)
        clickNamed("enablePasscodeRow")
        tryVerify(() => page.entryFlow.entryDialog.opened, 20000)
        clickNamed("forgotPasscodeButton")
        const dialog = page.entryFlow.resetDialog
        tryVerify(() => dialog.opened, 20000)
        compare(passcodeCommands().map(cmd => cmd.data.func_name + " " + cmd.data.args.join(",")),
                ["maskEmail user@example.org"])
        answer("maskEmail", true, ["u***@example.org"])
        compare(find("resetEmailField").hint, "u***@example.org")
        find("resetEmailField").forceActiveFocus()
        for (const ch of "user@example.org")
            keyClick(ch)
        keyClick(Qt.Key_Return)
        verify(dialog.codeStep)
        compare(find("resetCodeText").text, "Check your email user@example.org. If it was entered correctly, "
                + "you will receive a verification code to reset your passcode.")
        typeDigits("424242")
        tryVerify(() => passcodeCommands().some(cmd => cmd.data.func_name === "resetPasscode"))
        answer("resetPasscode", false)
        const code = find("resetCodeInput")
        verify(code.hasError)
        compare(code.errorText, qtApp.i18n("label_Incorrect_code_try_again_passcode"))
        keyClick(Qt.Key_Backspace)
        verify(!code.hasError, "typing clears the error")
        keyClick("3")
        tryVerify(() => passcodeCommands().filter(cmd => cmd.data.func_name === "resetPasscode").length === 2)
        answer("resetPasscode", true)
        tryVerify(() => !dialog.visible)
        compare(passcodeCommands().map(cmd => cmd.data.func_name + " " + cmd.data.args.join(",")),
                ["maskEmail user@example.org", "sendResetPasscodeEmail user@example.org",
                 "resetPasscode 424242", "resetPasscode 424243"])
        verify(!dialog.codeStep, "closing returns to the e-mail step")
    }

    function test_forgot_while_signed_out_explains_why_not() {
        setHash("c2FsdGVk")
        hostFake.pushEvent("sync-status-changed", '[{"signedIn":false}]')
        tryVerify(() => !Api.profile.isLoggedIn)
        clickNamed("enablePasscodeRow")
        tryVerify(() => page.entryFlow.entryDialog.opened, 20000)
        clickNamed("forgotPasscodeButton")
        tryVerify(() => page.entryFlow.resetUnavailableDialog.opened, 20000)
        verify(!page.entryFlow.resetDialog.visible)
        compare(page.entryFlow.resetUnavailableDialog.title, qtApp.i18n("label_Passcode_reset_passcode_header"))
        clickNamed("passcodeResetUnavailableOkButton")
        tryVerify(() => !page.entryFlow.resetUnavailableDialog.visible)
        verify(page.entryFlow.entryDialog.visible)
    }

    function test_turning_off_every_lock_area_disables_the_passcode() {
        setHash("c2FsdGVk")
        stack.push(Qt.createComponent("qrc:/qml/Page/Passcode/LockAreasSettingsPage.qml"),
                   { "currentPasscode": testCase.knownCode })
        tryVerify(() => stack.depth === 2 && stack.currentItem.StackView.status === StackView.Active)
        clickNamed("appLockAreaRow")
        compare(hostFake.sent, ['{"data":{"args":[false],"func_name":"kurno.passcode.app_lock_area","type":"setPreference"},"receiver":"prefs"}'],
                "the switch only asks the host")
        prefsReply("kurno.passcode.app_lock_area", false)
        compare(passcodeCommands().map(cmd => cmd.data.func_name + " " + cmd.data.args.join(",")),
                ["disablePasscode 111111"])
        answer("disablePasscode", true)
        compare(Api.notification.notificationText, "No lock areas enabled, passcode disabled")
        tryCompare(stack, "depth", 1)
        prefsReply("kurno.passcode.app_lock_area", true)
    }
}
