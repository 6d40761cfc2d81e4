import QtQuick

// A table row: its children are the cells, spaced as the table asks.
Row {
    // The table's row loader carries the spacing.
    spacing: parent && parent.rowSpacing !== undefined ? parent.rowSpacing : 24
}
