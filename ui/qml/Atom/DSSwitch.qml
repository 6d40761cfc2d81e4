import QtQuick
import QtQuick.Templates as T
import DesignSystem 1.0

// An on/off switch: a rounded rail with a pin at the end that shows the state.
T.Switch {
    id: control

    readonly property int railWidth: 24
    readonly property int railHeight: 16
    readonly property int pinMargin: 2
    readonly property int pinSize: railHeight - 2 * pinMargin

    objectName: "DSSwitch"
    padding: 0
    spacing: 0
    implicitWidth: railWidth
    implicitHeight: pinSize

    indicator: Rectangle {
        objectName: "rail"
        x: (control.width - width) / 2
        y: (control.height - height) / 2
        width: control.railWidth
        height: control.railHeight
        radius: height / 2
        color: control.checked ? Theme.color.blue900 : Theme.color.base100

        Rectangle {
            objectName: "pin"
            x: control.checked ? parent.width - width - control.pinMargin : control.pinMargin
            y: control.pinMargin
            width: control.pinSize
            height: control.pinSize
            radius: width / 2
            color: control.checked ? Theme.color.base000 : Theme.color.base400
        }
    }

    contentItem: null
}
