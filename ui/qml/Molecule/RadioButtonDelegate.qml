import QtQuick
import QtQuick.Templates as T
import Atom 1.0
import DesignSystem 1.0

// One choice of a group of exclusive choices.
T.RadioDelegate {
    id: control

    width: parent ? parent.width : implicitWidth
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(40, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 20 + 16 + 20
    rightPadding: 20
    topPadding: 8
    bottomPadding: 8
    hoverEnabled: true
    font: Theme.font.body

    indicator: Rectangle {
        x: 20
        y: (control.height - height) / 2
        width: 16
        height: 16
        radius: 8
        color: "transparent"
        border.width: 2
        border.color: control.checked ? Theme.color.blue900 : Theme.color.base300

        Rectangle {
            anchors.centerIn: parent
            width: 8
            height: 8
            radius: 4
            visible: control.checked
            color: Theme.color.blue900
        }
    }

    contentItem: DSText {
        text: control.text
        font: control.font
        verticalAlignment: Text.AlignVCenter
    }

    background: null
}
