import QtQuick

// A table row: its children are the cells, spaced as the table asks.
Row {
    // The table's row loader carries the spacing; it is no type qmllint could know.
    readonly property var rowLoader: parent
    spacing: rowLoader && rowLoader.rowSpacing !== undefined ? rowLoader.rowSpacing : 24
}
