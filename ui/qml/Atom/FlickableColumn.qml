import QtQuick
import QtQuick.Templates as T
import DesignSystem 1.0

// A vertical scroller whose children stack in one column as wide as the scroller.
Flickable {
    id: flickable

    default property alias columnData: column.data
    property alias scrollBarPolicy: scrollBar.policy
    readonly property alias column: column

    component ScrollBar: T.ScrollBar {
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

    boundsBehavior: Flickable.StopAtBounds
    boundsMovement: Flickable.StopAtBounds
    contentWidth: width
    contentHeight: column.implicitHeight
    implicitHeight: column.implicitHeight
    implicitWidth: column.implicitWidth

    T.ScrollBar.vertical: ScrollBar {
        id: scrollBar
    }

    Column {
        id: column
        width: flickable.width
    }
}
