import QtQuick
import DesignSystem 1.0

// A round icon button on a visible circle, with a focus ring.
DSRoundButton {
    id: control

    padding: 8
    focusPolicy: Qt.StrongFocus
    icon.width: 24
    icon.height: 24
    icon.color: enabled ? Theme.color.base800 : Theme.color.base200

    background: Rectangle {
        radius: Math.min(width, height) / 2
        color: control.hovered || !control.enabled ? Theme.color.base100 : Theme.color.base000

        Rectangle {
            anchors.fill: parent
            anchors.margins: -2
            visible: control.activeFocus
            color: "transparent"
            radius: Math.min(width, height) / 2
            border.width: 2
            border.color: Theme.color.blue500
        }
    }
}
