import QtQuick
import QtQuick.Templates as T
import DesignSystem 1.0

// A framed single-line editor between an optional prefix and postfix.
T.Control {
    id: control

    property string placeholder
    property bool hasError: false
    property color backgroundColor: enabled ? TextComponents.color.enabled : TextComponents.color.disabled
    readonly property bool hasText: editor.text.length > 0
    readonly property bool hasMaxLength: editor.maximumLength !== 32767
    property Item prefix: null
    property Item postfix: null
    property alias text: editor.text
    property alias readOnly: editor.readOnly
    property alias echoMode: editor.echoMode
    property alias maximumLength: editor.maximumLength
    property alias acceptableInput: editor.acceptableInput
    property alias validator: editor.validator
    property alias inputFocused: editor.activeFocus
    readonly property alias editor: editor

    signal accepted()

    function clear() {
        editor.clear()
    }

    function forceActiveFocus() {
        editor.forceActiveFocus()
    }

    implicitWidth: 440
    implicitHeight: 48
    leftPadding: 16
    rightPadding: 16
    topPadding: 0
    bottomPadding: 0
    spacing: 8
    hoverEnabled: true

    contentItem: Item {
        ControlItemBox {
            id: prefixBox
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            contentItem: control.prefix
        }

        TextInput {
            id: editor
            anchors.left: prefixBox.right
            anchors.leftMargin: prefixBox.contentVisible ? control.spacing : 0
            anchors.right: postfixBox.left
            anchors.rightMargin: postfixBox.contentVisible ? control.spacing : 0
            anchors.verticalCenter: parent.verticalCenter
            font: Theme.font.body
            color: readOnly ? TextComponents.color.readOnlyText : TextComponents.color.text
            selectionColor: TextComponents.color.accent
            selectedTextColor: Theme.color.base000
            persistentSelection: true
            wrapMode: TextInput.NoWrap
            clip: true
            selectByMouse: echoMode === TextInput.Normal
            activeFocusOnTab: true
            cursorDelegate: FieldCursor {}
            onAccepted: control.accepted()

            FieldPlaceholder {
                text: control.placeholder
                visible: editor.text.length === 0 && !editor.activeFocus
            }

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                cursorShape: Qt.IBeamCursor
                onClicked: mouse => TextMenu.openForEditor(editor, mouse.x, mouse.y)
            }
        }

        ControlItemBox {
            id: postfixBox
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            contentItem: control.postfix
        }
    }

    background: Rectangle {
        radius: 8
        color: control.backgroundColor
        border.width: 1
        border.color: TextComponents.borderColor(control.enabled, editor.activeFocus, control.hovered, control.hasError)
    }
}
