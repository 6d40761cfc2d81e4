import QtQuick
import QtTest
import Controller 1.0
import Main 1.0
import Window 1.0
import TestLog 1.0

// The lock windows over browser windows: what the host's window functions do (nothing is created,
// nothing is sent, nothing is logged), and the lock window and its functions called directly.
TestCase {
    id: testCase
    name: "PasscodeLocker"
    when: windowShown

    PasscodeBrowserLockerController { id: controller }

    function hostCalls(funcName, args) {
        hostFake.exec(JSON.stringify({ "receiver": "passcode",
                                       "data": { "type": "functionCall", "func_name": funcName, "args": args } }))
    }

    // Lock windows are children of the controller, named by their window id.
    function lockerWindow(id) {
        return findChild(controller, id)
    }

    function isInside(item, ancestor) {
        for (let at = item; at; at = at.parent) {
            if (at === ancestor)
                return true
        }
        return false
    }

    function cleanup() {
        for (const id of Object.keys(controller.lockersMap))
            controller.destroyLockerWindow(id)
        hostFake.clear()
        LogProbe.clear()
    }

    // No browser window has these ids here, so the container's warnings about parenting the lock
    // window are expected; each test reads only the log that follows.
    function createLocker(id) {
        LogProbe.clear()
        const locker = controller.createLockerWindow(id)
        verify(locker, "a lock window for " + id)
        return locker
    }

    function test_host_window_functions_lock_nothing_data() {
        return [
            { tag: "createLocker", args: ["2a"] },
            { tag: "browserLock", args: ["2a", true] },
            { tag: "browserUnlock", args: ["2a"] },
            { tag: "browserActivated", args: ["2a"] },
            { tag: "minimizeLocker", args: ["2a"] },
            { tag: "restoreLocker", args: ["2a"] },
        ]
    }

    // A browser window is never covered: the host's function leaves no window behind, and the
    // "destroyLocker" that follows for the same id finds none, sends nothing and logs nothing.
    function test_host_window_functions_lock_nothing(data) {
        hostFake.clear()
        LogProbe.clear()
        hostCalls(data.tag, data.args)
        hostCalls("destroyLocker", ["2a"])
        compare(Object.keys(controller.lockersMap), [])
        compare(lockerWindow("2a"), null)
        compare(hostFake.sent, [])
        compare(LogProbe.messages, [])
    }

    function test_created_lock_window() {
        const locker = createLocker("2a")
        compare(locker.objectName, "2a")
        compare(locker.parentHwnd, "2a")
        compare(locker.flags, Qt.Dialog | Qt.FramelessWindowHint | Qt.SubWindow)
        compare(locker.modality, Qt.WindowModal)
        verify(!locker.visible)
        verify(locker.page.buttonsVisible)
        compare(controller.findLocker("2a"), locker)
        compare(lockerWindow("2a"), locker)
    }

    // The first window for an id stays the one every later call reaches; the second request is
    // reported and makes nothing, so destroying the id leaves no window behind.
    function test_second_lock_window_for_one_id_is_refused() {
        const first = createLocker("2b")
        LogProbe.clear()
        compare(controller.createLockerWindow("2b"), first)
        verify(LogProbe.messages.some(line => line.startsWith("critical: Locker for 2b already exists")),
               JSON.stringify(LogProbe.messages))
        controller.destroyLockerWindow("2b")
        tryVerify(() => lockerWindow("2b") === null)
    }

    function test_lookup_of_a_missing_window_data() {
        return [
            { tag: "reported", quiet: false, logs: ["critical: Locker for 3c is not found in lockersMap"] },
            { tag: "quiet", quiet: true, logs: [] },
        ]
    }

    function test_lookup_of_a_missing_window(data) {
        LogProbe.clear()
        compare(controller.findLocker("3c", data.quiet), null)
        compare(LogProbe.messages, data.logs)
    }

    // Functions on an id without a window report the missing window and change nothing.
    function test_functions_on_a_missing_window_report_it_data() {
        return [
            { tag: "lock", call: () => controller.lockLocker("4d", true) },
            { tag: "unlock", call: () => controller.unlockLocker("4d") },
            { tag: "minimize", call: () => controller.minimizeLockerWindow("4d") },
            { tag: "restore", call: () => controller.restoreLockerWindow("4d") },
            { tag: "activate", call: () => controller.activateLocker("4d") },
        ]
    }

    function test_functions_on_a_missing_window_report_it(data) {
        LogProbe.clear()
        data.call()
        compare(LogProbe.messages, ["critical: Locker for 4d is not found in lockersMap"])
        compare(lockerWindow("4d"), null)
        compare(hostFake.sent, [])
    }

    // Lock shows the window only over a visible browser window and does not start the entry; minimise
    // hides it, restore brings it back, activation gives the code input the keys; unlock hides it
    // after its short delay and ends the entry.
    function test_lock_window_states() {
        const locker = createLocker("5e")
        controller.lockLocker("5e", false)
        verify(!locker.visible, "the browser window is hidden, so is its lock")
        // Without a frame for the id (no such native window here) the window keeps its least size.
        compare([locker.width, locker.height], [512, 384])
        controller.lockLocker("5e", true)
        verify(locker.visible)
        verify(!locker.page.entryFlow.entryDialog.visible, "lock alone does not start the entry")
        controller.minimizeLockerWindow("5e")
        verify(!locker.visible)
        controller.restoreLockerWindow("5e")
        verify(locker.visible)
        locker.page.lock()
        tryVerify(() => locker.page.entryFlow.entryDialog.opened, 20000)
        findChild(locker.page, "lockerMinimizeButton").forceActiveFocus()
        const codeInput = findChild(locker.page.entryFlow.entryDialog.contentItem, "enterPasscodeInput")
        verify(!isInside(locker.activeFocusItem, codeInput), "the keys are elsewhere before activation")
        controller.activateLocker("5e")
        tryVerify(() => isInside(locker.activeFocusItem, codeInput), 5000, "activation focuses the code")
        controller.unlockLocker("5e")
        verify(locker.visible, "the lock stays until the delay has passed")
        tryVerify(() => !locker.visible)
        tryVerify(() => !locker.page.entryFlow.entryDialog.visible)
        compare(hostFake.sent, [])
    }

    function test_page_buttons_ask_the_host_data() {
        return [
            { tag: "minimize", button: "lockerMinimizeButton", stillShown: true,
              sent: '{"data":{"args":["6f"],"func_name":"minimizeBrowser","type":"functionCall"},"receiver":"passcode"}' },
            { tag: "close", button: "lockerCloseButton", stillShown: false,
              sent: '{"data":{"args":["6f"],"func_name":"closeBrowser","type":"functionCall"},"receiver":"passcode"}' },
        ]
    }

    function test_page_buttons_ask_the_host(data) {
        const locker = createLocker("6f")
        controller.lockLocker("6f", true)
        verify(waitForRendering(locker.contentItem))
        hostFake.clear()
        mouseClick(findChild(locker.page, data.button))
        compare(hostFake.sent, [data.sent])
        compare(locker.visible, data.stillShown)
    }

    // The browser window is gone: its lock window closes, leaves the map and is destroyed; a
    // second call finds nothing. Closing a window that has been on screen asks the host to close
    // the browser window, as any close does; one never shown has nothing to close.
    function test_destroy_closes_and_forgets_the_window_data() {
        const closeBrowser = '{"data":{"args":["7a"],"func_name":"closeBrowser","type":"functionCall"},"receiver":"passcode"}'
        return [
            { tag: "shown", parentVisible: true, sent: [closeBrowser] },
            { tag: "never shown", parentVisible: false, sent: [] },
        ]
    }

    function test_destroy_closes_and_forgets_the_window(data) {
        createLocker("7a")
        controller.lockLocker("7a", data.parentVisible)
        hostFake.clear()
        hostCalls("destroyLocker", ["7a"])
        compare(hostFake.sent, data.sent)
        compare(Object.keys(controller.lockersMap), [])
        tryVerify(() => lockerWindow("7a") === null)
        hostFake.clear()
        LogProbe.clear()
        hostCalls("destroyLocker", ["7a"])
        compare(hostFake.sent, [])
        compare(LogProbe.messages, [])
    }

    Component {
        id: rootComponent
        Main {}
    }

    // The root makes the controller on the host's first passcode command and keeps it.
    function test_root_loads_the_controller_on_the_first_passcode_command() {
        const root = createTemporaryObject(rootComponent, testCase)
        const loader = findChild(root, "passcodeControllerLoader")
        verify(!loader.active)
        hostCalls("unlockInput", [])
        verify(loader.active)
        const loaded = loader.item
        verify(loaded instanceof PasscodeBrowserLockerController)
        hostCalls("unlock", [])
        compare(loader.item, loaded)
    }
}
