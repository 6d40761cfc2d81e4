import QtQuick
import DesignSystem 1.0

// A titled text field with its error and hint line.
Item {
    id: field

    property string title
    property alias text: input.text
    property alias placeholder: input.placeholder
    property string hint
    property string error
    property bool hasError: error !== ""
    property alias prefix: input.prefix
    property alias postfix: input.postfix
    property bool showMaxLength: false
    property alias maximumLength: input.maximumLength
    readonly property alias maxLenWidth: maxLength.width
    property alias readOnly: input.readOnly
    property alias echoMode: input.echoMode
    property alias acceptableInput: input.acceptableInput
    property alias validator: input.validator
    property bool clearOnHide: false
    readonly property alias inputFocused: input.inputFocused
    readonly property alias input: input

    signal accepted()

    function clear() {
        input.clear()
    }

    function forceActiveFocus() {
        input.forceActiveFocus()
    }

    implicitWidth: 440
    implicitHeight: column.implicitHeight

    onVisibleChanged: if (!visible && clearOnHide) clear()

    Column {
        id: column
        width: parent.width
        spacing: 8

        FieldTitle {
            text: field.title
        }

        DSBaseTextInput {
            id: input
            width: parent.width
            height: 48
            hasError: field.hasError
            onAccepted: field.accepted()

            DSText {
                id: maxLength
                anchors.left: parent.right
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                visible: field.showMaxLength && input.hasMaxLength && input.inputFocused
                text: input.text.length + "/" + input.maximumLength
                font: Theme.font.caption
                color: Theme.color.base400
                wrapMode: Text.NoWrap
            }
        }

        Item {
            width: parent.width
            implicitHeight: Math.max(errorText.visible ? errorText.implicitHeight : 0,
                                     hintText.visible ? hintText.implicitHeight : 0)
            visible: (field.error !== "" && field.hasError) || field.hint !== ""

            FieldError {
                id: errorText
                anchors.left: parent.left
                width: Math.min(implicitWidth, parent.width - (hintText.visible ? hintText.implicitWidth + 8 : 0))
                visible: field.error !== "" && field.hasError
                text: field.error
            }

            FieldHint {
                id: hintText
                anchors.right: parent.right
                width: Math.min(implicitWidth, parent.width - (errorText.visible ? errorText.width + 8 : 0))
                text: field.hint
            }
        }
    }
}
