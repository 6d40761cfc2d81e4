import QtQuick
import QtQuick.Templates as T
import DesignSystem 1.0

// The thin vertical scroll bar of the kit's scrolling views; shown only when there is more to see.
T.ScrollBar {
    id: bar
    padding: 2
    minimumSize: 0.05
    implicitWidth: 10
    implicitHeight: 10
    visible: policy !== T.ScrollBar.AlwaysOff && size < 1.0
    contentItem: Rectangle {
        implicitWidth: 6
        implicitHeight: 6
        radius: 3
        color: Theme.color.base400
        opacity: bar.policy === T.ScrollBar.AlwaysOn || bar.active ? 1.0 : 0.0
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
}
