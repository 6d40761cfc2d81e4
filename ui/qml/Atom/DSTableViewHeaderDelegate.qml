import QtQml

// One column of a table's header row.
QtObject {
    required property string text
    required property real width
}
