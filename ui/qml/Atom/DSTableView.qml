import QtQuick
import QtQuick.Templates as T
import DesignSystem 1.0

// A table: a header row over rows made from rowDelegate. Twelve rows show, and a peek of the
// thirteenth; beyond that the table scrolls.
DSListView {
    id: table

    property Component rowDelegate
    property list<DSTableViewHeaderDelegate> headerModel
    readonly property bool hasItems: count > 0
    // Learned from the first row created, by counting its cells.
    readonly property int columns: internal.columns
    readonly property int countOfSpacings: Math.max(columns - 1, 0)
    property int rowSpacing: 24
    property int rowLeftPadding: 20
    property int rowRightPadding: 20
    readonly property real availableRowWidth: width - 40

    component TableState: QtObject {
        property int columns: 0
    }

    readonly property TableState internal: TableState {}

    readonly property real headerHeight: headerItem ? headerItem.height : 0

    // The content height already holds the header's.
    implicitHeight: Math.min(contentHeight, headerHeight + 40 * 12 + 25)
    clip: true
    headerPositioning: ListView.OverlayHeader

    header: Rectangle {
        z: 2
        width: table.width
        implicitHeight: headerRow.implicitHeight + 24
        color: Theme.color.base000

        Row {
            id: headerRow
            x: 20
            y: 12
            spacing: 24

            Repeater {
                model: table.headerModel

                DSText {
                    required property var modelData
                    width: modelData.width
                    text: modelData.text
                    color: Theme.color.base500
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
            }
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Theme.color.base300
            visible: !table.atYBeginning
        }
    }

    delegate: DSItemDelegate {
        id: row

        required property var model
        required property int index

        leftPadding: table.rowLeftPadding
        rightPadding: table.rowRightPadding
        background: null

        contentItem: Loader {
            // Seen by the row component as model, modelData, rowSpacing and index. The view sets
            // the model to null while a removed row is torn down; the row keeps its last one, so
            // cells bound to it do not fail on the way out.
            property var model
            readonly property var modelData: model ? model.modelData : undefined
            property int rowSpacing: table.rowSpacing
            property int index: row.index

            Binding on model {
                when: row.model !== null && row.model !== undefined
                value: row.model
                restoreMode: Binding.RestoreNone
            }

            active: model !== undefined && model !== null
            sourceComponent: table.rowDelegate
            onLoaded: if (index === 0) table.internal.columns = item.children.length
        }
    }

    T.ScrollBar.vertical: DSScrollBar {
        policy: T.ScrollBar.AlwaysOn
        minimumSize: 0.05
        visible: table.contentHeight > table.height
    }
}
