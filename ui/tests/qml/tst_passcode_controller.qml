import QtQuick
import QtTest
import Controller 1.0

// The passcode controller against the real container: requests as the host receives them, the
// host's replies and pushed functions, the input lock's countdown.
TestCase {
    name: "PasscodeController"

    PasscodeApi { id: passcode }

    function hostCalls(funcName, args) {
        hostFake.exec(JSON.stringify({ "receiver": "passcode",
                                       "data": { "type": "functionCall", "func_name": funcName, "args": args } }))
    }

    function hostAnswers(callbackId, success, args) {
        hostFake.exec(JSON.stringify({ "receiver": "passcode",
                                       "data": { "type": "functionResponse", "callback_id": callbackId,
                                                 "success": success, "args": args } }))
    }

    function prefsReply(key, value) {
        hostFake.exec(JSON.stringify({ "receiver": "prefs",
                                       "data": { "type": "preferenceResponse", "callback_id": key, "args": [value] } }))
    }

    function lastSent() {
        return JSON.parse(hostFake.sent[hostFake.sent.length - 1])
    }

    // Runs first by name: nothing is asked before init, then each preference once.
    function test_a_preferences_wait_for_init() {
        hostFake.clear()
        prefsReply("kurno.passcode.hash", "ignored before init")
        verify(!passcode.hasPasscode, "a disabled preference does not listen")
        compare(hostFake.sent, [])
        passcode.init()
        const keys = hostFake.sent.map(text => JSON.parse(text)).filter(cmd => cmd.receiver === "prefs")
                                  .map(cmd => cmd.data.func_name).sort()
        compare(keys, ["kurno.passcode.app_lock_area", "kurno.passcode.auto_lock_time",
                       "kurno.passcode.hash", "kurno.passcode.private_lock_area",
                       "kurno.passcode.profile_lock_area", "kurno.passcode.salt"])
        prefsReply("kurno.passcode.hash", "c2FsdGVk")
        verify(passcode.hasPasscode)
        prefsReply("kurno.passcode.hash", "")
        verify(!passcode.hasPasscode)
    }

    function test_requests_data() {
        const accept = () => {}
        return [
            { tag: "enablePasscode", call: p => p.enablePasscode("123456"),
              sent: '{"data":{"args":["123456"],"func_name":"enablePasscode","type":"functionCall"},"receiver":"passcode"}' },
            { tag: "updatePasscode", call: p => p.updatePasscode("111111", "222222", accept),
              sent: '{"data":{"args":["111111","222222"],"callback_id":"updatePasscode_ID","func_name":"updatePasscode","type":"functionCall"},"receiver":"passcode"}' },
            { tag: "disablePasscode", call: p => p.disablePasscode("111111", accept),
              sent: '{"data":{"args":["111111"],"callback_id":"disablePasscode_ID","func_name":"disablePasscode","type":"functionCall"},"receiver":"passcode"}' },
            { tag: "maskEmail", call: p => p.maskEmail("a@b.c", accept),
              sent: '{"data":{"args":["a@b.c"],"callback_id":"maskEmail_ID","func_name":"maskEmail","type":"functionCall"},"receiver":"passcode"}' },
            { tag: "sendResetPasscodeEmail", call: p => p.sendResetPasscodeEmail("a@b.c"),
              sent: '{"data":{"args":["a@b.c"],"func_name":"sendResetPasscodeEmail","type":"functionCall"},"receiver":"passcode"}' },
            { tag: "tryResetPasscode", call: p => p.tryResetPasscode("424242", accept, accept),
              sent: '{"data":{"args":["424242"],"callback_id":"resetPasscode_ID","func_name":"resetPasscode","type":"functionCall"},"receiver":"passcode"}' },
            { tag: "tryUnlock", call: p => p.tryUnlock("111111", accept, accept),
              sent: '{"data":{"args":["111111"],"callback_id":"tryUnlock_ID","func_name":"tryUnlock","type":"functionCall"},"receiver":"passcode"}' },
            { tag: "tryCheckPasscode", call: p => p.tryCheckPasscode("111111", accept, accept),
              sent: '{"data":{"args":["111111"],"callback_id":"tryCheckPasscode_ID","func_name":"tryCheckPasscode","type":"functionCall"},"receiver":"passcode"}' },
            { tag: "minimizeBrowser", call: p => p.minimizeBrowser("0x2a"),
              sent: '{"data":{"args":["0x2a"],"func_name":"minimizeBrowser","type":"functionCall"},"receiver":"passcode"}' },
            { tag: "closeBrowser", call: p => p.closeBrowser("0x2a"),
              sent: '{"data":{"args":["0x2a"],"func_name":"closeBrowser","type":"functionCall"},"receiver":"passcode"}' },
            { tag: "notifyMouseMoved", call: p => p.notifyMouseMoved(),
              sent: '{"data":{"args":[],"func_name":"notifyMouseMoved","type":"functionCall"},"receiver":"passcode"}' },
            { tag: "setAutoLockTime", call: p => p.setAutoLockTime(300),
              sent: '{"data":{"args":[300],"func_name":"setAutoLockTime","type":"functionCall"},"receiver":"passcode"}' },
        ]
    }

    // Ids come from the controller's own counter: the next one is the storage's uid before the call.
    function test_requests(data) {
        hostFake.clear()
        const uid = passcode.callbackStorage.uid
        data.call(passcode)
        compare(hostFake.sent, [data.sent.replace("_ID", "_" + uid)])
    }

    function test_replies_resolve_by_id_once_data() {
        return [
            { tag: "success", success: true, expected: ["accepted"] },
            { tag: "failure", success: false, expected: ["rejected"] },
        ]
    }

    function test_replies_resolve_by_id_once(data) {
        hostFake.clear()
        let calls = []
        passcode.tryCheckPasscode("111111", () => calls.push("accepted"), () => calls.push("rejected"))
        passcode.tryCheckPasscode("222222", () => calls.push("second"), () => calls.push("second"))
        const first = JSON.parse(hostFake.sent[0]).data.callback_id
        hostAnswers(first, data.success, [])
        compare(calls, data.expected, "only the first request's callback runs")
        ignoreWarning("Skipping unknown callback_id " + first)
        hostAnswers(first, true, [])
        compare(calls, data.expected)
    }

    SignalSpy { id: noAreasSpy; target: passcode; signalName: "hasPasscodeButNoLockAreas" }
    SignalSpy { id: lockerSpy; target: passcode; signalName: "browserLock" }
    SignalSpy { id: backgroundSpy; target: passcode; signalName: "newPasscodeBackgroundImage" }

    function test_lock_state_follows_the_host_and_the_areas() {
        prefsReply("kurno.passcode.app_lock_area", false)
        prefsReply("kurno.passcode.profile_lock_area", false)
        prefsReply("kurno.passcode.private_lock_area", false)
        hostCalls("lock", [])
        verify(passcode.isLocked)
        verify(!passcode.isAppAreaLocked && !passcode.isProfileAreaLocked && !passcode.isPrivateAreaLocked)
        prefsReply("kurno.passcode.app_lock_area", true)
        prefsReply("kurno.passcode.private_lock_area", true)
        verify(passcode.isAppAreaLocked && passcode.isPrivateAreaLocked && !passcode.isProfileAreaLocked)
        hostCalls("unlock", [])
        verify(!passcode.isLocked && !passcode.isAppAreaLocked)
    }

    function test_no_lock_areas_is_announced_only_with_a_passcode() {
        prefsReply("kurno.passcode.hash", "")
        prefsReply("kurno.passcode.app_lock_area", true)
        prefsReply("kurno.passcode.private_lock_area", false)
        prefsReply("kurno.passcode.profile_lock_area", false)
        noAreasSpy.clear()
        prefsReply("kurno.passcode.app_lock_area", false)
        compare(noAreasSpy.count, 0, "no passcode, nothing to announce")
        prefsReply("kurno.passcode.hash", "c2FsdGVk")
        prefsReply("kurno.passcode.app_lock_area", true)
        compare(noAreasSpy.count, 0, "one area still locks")
        prefsReply("kurno.passcode.app_lock_area", false)
        compare(noAreasSpy.count, 1)
        prefsReply("kurno.passcode.hash", "")
    }

    function test_host_functions_with_wrong_arguments_still_apply() {
        lockerSpy.clear()
        hostCalls("browserLock", ["0x2a", true])
        hostCalls("browserLock", ["0x2b"])
        hostCalls("browserLock", [7, "yes"])
        compare(lockerSpy.count, 3)
        compare(lockerSpy.signalArguments[0][0], "0x2a")
        compare(lockerSpy.signalArguments[0][1], true)
        compare(lockerSpy.signalArguments[1][0], "0x2b")
        ignoreWarning("Unknown function selfDestruct")
        hostCalls("selfDestruct", [])
    }

    function test_attempts_left_show_below_three() {
        hostCalls("attemptsCount", [2])
        compare(passcode.inputState.attemptsCount, 2)
        verify(passcode.inputState.showAttemptsLeft)
        hostCalls("attemptsCount", [3])
        verify(!passcode.inputState.showAttemptsLeft)
    }

    function test_locker_background_is_stored_and_announced() {
        backgroundSpy.clear()
        // One white pixel.
        hostCalls("setLockerBackground",
                  ["iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4//8/AAX+Av4N70a4AAAAAElFTkSuQmCC"])
        compare(backgroundSpy.count, 1)
        verify(qtApp.passcodeImageProvider.hasImage("background"))
    }

    // The ticker is driven by hand: each tick counts down, never below the end time's seconds left
    // nor below zero, however many ticks come before the host's "unlockInput".
    function test_input_lock_counts_down_to_zero_and_stays_data() {
        return [
            { tag: "2.5 s ahead", aheadMs: 2500, readings: [3, 2, 1, 0, 0, 0, 0, 0, 0] },
            { tag: "already over when it arrives", aheadMs: -4000, readings: [0, 0, 0] },
            { tag: "10 s ahead", aheadMs: 10000, readings: [10, 9, 8] },
        ]
    }

    function test_input_lock_counts_down_to_zero_and_stays(data) {
        const state = passcode.inputState
        hostCalls("lockInput", [Date.now() + data.aheadMs])
        verify(state.isLocked)
        verify(state.ticker.running)
        let readings = [state.lockSecondsLeft]
        for (let i = 1; i < data.readings.length; ++i) {
            state.ticker.triggered()
            readings.push(state.lockSecondsLeft)
        }
        compare(readings, data.readings)
        hostCalls("unlockInput", [])
        verify(!state.isLocked)
        verify(!state.ticker.running)
        compare(state.lockedUntil.getTime(), 0)
    }

    // Host values no lock means: what shows is never below zero and never more than a day of
    // seconds or more attempts than a fresh start gives. One tick later the countdown has gone on
    // from the first reading.
    function test_impossible_host_values_show_possible_ones_data() {
        const lock = number => '{"receiver":"passcode","data":{"type":"functionCall","func_name":"lockInput","args":[' + number + ']}}'
        const attempts = number => '{"receiver":"passcode","data":{"type":"functionCall","func_name":"attemptsCount","args":[' + number + ']}}'
        const day = 24 * 60 * 60
        return [
            { tag: "lock ends in 1e20 ms", command: lock("1e20"), shown: "lockSecondsLeft", readings: [day, day - 1] },
            { tag: "lock end in nanoseconds", command: lock(String(Date.now() * 1e6 + 30e9)), shown: "lockSecondsLeft", readings: [day, day - 1] },
            { tag: "lock end in microseconds", command: lock(String(Date.now() * 1e3 + 30e6)), shown: "lockSecondsLeft", readings: [day, day - 1] },
            { tag: "lock end 1e20 as text", command: lock('"1e20"'), shown: "lockSecondsLeft", readings: [day, day - 1] },
            { tag: "lock ends before the epoch", command: lock("-1e20"), shown: "lockSecondsLeft", readings: [0, 0] },
            { tag: "lock ended 5 s ago", command: lock(String(Date.now() - 5000)), shown: "lockSecondsLeft", readings: [0, 0] },
            { tag: "minus one attempt", command: attempts("-1"), shown: "attemptsCount", readings: [0, 0] },
            { tag: "1e20 attempts", command: attempts("1e20"), shown: "attemptsCount", readings: [3, 3] },
            { tag: "half an attempt more", command: attempts("1.5"), shown: "attemptsCount", readings: [1, 1] },
        ]
    }

    function test_impossible_host_values_show_possible_ones(data) {
        const state = passcode.inputState
        hostCalls("lockInput", [Date.now() + 7000])
        hostFake.exec(data.command)
        let readings = [state[data.shown]]
        state.ticker.triggered()
        readings.push(state[data.shown])
        compare(readings, data.readings)
        verify(!Number.isNaN(state.lockedUntil.getTime()), "the end time is a date")
        hostCalls("unlockInput", [])
        hostCalls("attemptsCount", [3])
    }

    // A tick that comes late takes the time left from the clock, not from the previous reading.
    function test_late_tick_reads_the_clock() {
        const state = passcode.inputState
        hostCalls("lockInput", [Date.now() + 1500])
        compare(state.lockSecondsLeft, 2)
        state.lockedUntil = new Date(Date.now() - 1)
        state.ticker.triggered()
        compare(state.lockSecondsLeft, 0)
        hostCalls("unlockInput", [])
    }
}
