import QtQuick
import Atom 1.0
import DesignSystem 1.0

// The lock screen: nothing but the passcode entry (and, over a browser window, minimise and
// close). It goes away when the host unlocks, not when the code is accepted.
Rectangle {
    id: page

    property bool buttonsVisible: true
    property alias popupZ: entryFlow.popupZ
    readonly property alias entryFlow: entryFlow

    signal minimizeClicked()
    signal closeClicked()

    objectName: "passcodeLockerPage"
    color: Theme.color.base100

    function lock() {
        entryFlow.startUnlockFlow()
    }

    function unlock() {
        entryFlow.finishUnlockFlow()
    }

    function takeFocus() {
        entryFlow.takeFocus()
    }

    EnterPasscodeFlow {
        id: entryFlow
        objectName: "lockerEntryFlow"
        anchors.fill: parent
        dim: false
        modal: false
    }

    Row {
        anchors { top: parent.top; topMargin: 12; right: parent.right; rightMargin: 16 }
        spacing: 10
        visible: page.buttonsVisible

        LargeIconButton {
            objectName: "lockerMinimizeButton"
            icon.source: Theme.icon.collapse
            onClicked: page.minimizeClicked()
        }
        LargeIconButton {
            objectName: "lockerCloseButton"
            icon.source: Theme.icon.close
            onClicked: page.closeClicked()
        }
    }
}
