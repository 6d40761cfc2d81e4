import QtQuick
import QtQuick.Templates as T

// A vertical scroller whose children stack in one column as wide as the scroller.
Flickable {
    id: flickable

    default property alias columnData: column.data
    property alias scrollBarPolicy: scrollBar.policy
    readonly property alias column: column

    boundsBehavior: Flickable.StopAtBounds
    boundsMovement: Flickable.StopAtBounds
    contentWidth: width
    contentHeight: column.implicitHeight
    implicitHeight: column.implicitHeight
    implicitWidth: column.implicitWidth

    T.ScrollBar.vertical: DSScrollBar {
        id: scrollBar
    }

    Column {
        id: column
        width: flickable.width
    }
}
