import QtQuick

// One row of an address format: its fields share the row's width equally.
Row {
    id: fieldRow

    // The row's fields as the host lists them: each {field, fieldName}.
    property var fields: []
    readonly property int fieldCount: fieldRepeater.count

    function fieldAt(index) {
        return fieldRepeater.itemAt(index) as AddressField
    }

    width: parent ? parent.width : implicitWidth
    spacing: 16

    Repeater {
        id: fieldRepeater
        model: fieldRow.fields

        AddressField {
            required property var modelData
            width: (fieldRow.width - fieldRow.spacing * (fieldRepeater.count - 1)) / Math.max(fieldRepeater.count, 1)
            title: modelData.fieldName
            fieldType: modelData.field
        }
    }
}
