import QtQuick
import QtQuick.Window
import Controller 1.0
import Page.Passcode 1.0

// Lock windows over the browser's own windows, one per window id the host names. Of the host's
// window functions only "destroyLocker" is acted on, so no lock window is ever made and browser
// windows themselves are never covered: the passcode lock shows in the settings window alone. The
// lock window and the functions that would manage it are kept here, called by nothing.
Item {
    id: controller

    // Window id text -> lock window.
    property var lockersMap: ({})

    readonly property int minimumLockerWidth: 512
    readonly property int minimumLockerHeight: 384

    component LockerWindow: Window {
        id: locker

        required property string parentHwnd
        readonly property alias page: lockerPage
        readonly property alias unlockDelay: unlockDelay

        objectName: parentHwnd
        flags: Qt.Dialog | Qt.FramelessWindowHint | Qt.SubWindow
        modality: Qt.WindowModal
        visible: false
        minimumWidth: controller.minimumLockerWidth
        minimumHeight: controller.minimumLockerHeight

        onClosing: Api.passcode.closeBrowser(locker.parentHwnd)

        PasscodeLockerPage {
            id: lockerPage
            anchors.fill: parent
            buttonsVisible: true
            onMinimizeClicked: Api.passcode.minimizeBrowser(locker.parentHwnd)
            onCloseClicked: locker.close()
        }

        // The browser window shows again before the lock window goes, so nothing flashes behind it.
        Timer {
            id: unlockDelay
            interval: 100
            onTriggered: {
                locker.hide()
                lockerPage.unlock()
            }
        }
    }

    Component {
        id: lockerComponent
        LockerWindow {}
    }

    Connections {
        target: Api.passcode
        function onCreateLocker(parentHwnd) {}
        function onDestroyLocker(parentHwnd) {
            controller.destroyLockerWindow(parentHwnd)
        }
        function onBrowserLock(parentHwnd, parentVisible) {}
        function onBrowserUnlock(parentHwnd) {}
        function onBrowserActivated(parentHwnd) {}
        function onMinimizeLocker(parentHwnd) {}
        function onRestoreLocker(parentHwnd) {}
    }

    // A second window for one id would hide the first from every later call and leave it on screen
    // for good, so the first one stays.
    function createLockerWindow(parentHwnd) {
        const existing = findLocker(parentHwnd, true)
        console.assert(existing === null, "Locker for " + parentHwnd + " already exists")
        if (existing)
            return existing
        const locker = lockerComponent.createObject(controller, { "parentHwnd": parentHwnd })
        if (!locker) {
            console.error("Error: failed to create locker for " + parentHwnd)
            return null
        }
        qtApp.setParentForWindow(parentHwnd, parentHwnd)
        lockersMap[parentHwnd] = locker
        return locker
    }

    function findLocker(parentHwnd, quiet) {
        if (lockersMap.hasOwnProperty(parentHwnd))
            return lockersMap[parentHwnd]
        if (!quiet)
            console.error("Locker for " + parentHwnd + " is not found in lockersMap")
        return null
    }

    function updateLockerGeometry(locker) {
        const frame = qtApp.windowFrameGeometry(locker.parentHwnd)
        locker.x = frame.x
        locker.y = frame.y
        locker.width = Math.max(frame.width, minimumLockerWidth)
        locker.height = Math.max(frame.height, minimumLockerHeight)
    }

    // The entry flow starts when the window is activated, not here.
    function lockLocker(parentHwnd, parentVisible) {
        const locker = findLocker(parentHwnd)
        if (!locker)
            return
        if (parentVisible) {
            locker.show()
            locker.requestActivate()
        }
        updateLockerGeometry(locker)
    }

    function unlockLocker(parentHwnd) {
        const locker = findLocker(parentHwnd)
        if (locker)
            locker.unlockDelay.start()
    }

    function minimizeLockerWindow(parentHwnd) {
        const locker = findLocker(parentHwnd)
        if (locker)
            locker.hide()
    }

    function restoreLockerWindow(parentHwnd) {
        const locker = findLocker(parentHwnd)
        if (!locker)
            return
        updateLockerGeometry(locker)
        locker.show()
        locker.requestActivate()
    }

    function activateLocker(parentHwnd) {
        const locker = findLocker(parentHwnd)
        if (!locker)
            return
        locker.raise()
        locker.requestActivate()
        locker.page.takeFocus()
    }

    // The browser window is gone: its lock window goes with it, quietly when there is none.
    function destroyLockerWindow(parentHwnd) {
        const locker = findLocker(parentHwnd, true)
        if (!locker)
            return
        delete lockersMap[parentHwnd]
        locker.close()
        qtApp.removeParentForWindow(parentHwnd, parentHwnd)
        locker.destroy()
    }
}
