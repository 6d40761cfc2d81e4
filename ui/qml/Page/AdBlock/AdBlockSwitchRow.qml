import QtQuick
import Atom 1.0
import Molecule 1.0

// A row showing one of the ad blocker's switches. A click anywhere on it asks the host for the
// other value; the switch moves only when the host answers.
SettingsDelegate {
    id: row

    property bool value: true

    signal toggleRequested(bool newValue)

    onClicked: row.toggleRequested(!row.value)

    postfix: DSSwitch {
        objectName: row.objectName + "Switch"
        checkable: false
        checked: row.value

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: row.toggleRequested(!row.value)
        }
    }
}
