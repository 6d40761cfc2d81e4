import QtQuick
import QtQuick.Templates as T
import DesignSystem 1.0

// A titled multi-line text field with its error and hint line.
Item {
    id: field

    property string title
    property alias text: editor.text
    readonly property bool hasText: editor.text.length > 0
    property string placeholder
    property alias readOnly: editor.readOnly
    property string hint
    property string error
    property bool hasError: error !== ""
    property color backgroundColor: enabled ? Theme.color.base000 : Theme.color.base100
    readonly property alias editor: editor

    function clear() {
        editor.clear()
    }

    implicitWidth: 440
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width
        spacing: 8

        FieldTitle {
            text: field.title
        }

        T.Control {
            id: box
            width: parent.width
            implicitWidth: 440
            implicitHeight: 120
            leftPadding: 16
            rightPadding: 16
            topPadding: 12
            bottomPadding: 12
            hoverEnabled: true

            contentItem: Flickable {
                id: flick
                clip: true
                contentWidth: width
                contentHeight: editor.height
                boundsBehavior: Flickable.StopAtBounds

                function ensureVisible(rect) {
                    if (contentY >= rect.y)
                        contentY = rect.y
                    else if (contentY + height <= rect.y + rect.height)
                        contentY = rect.y + rect.height - height
                }

                // At least as high as the frame, so a click anywhere in it lands in the editor.
                TextEdit {
                    id: editor
                    width: flick.width
                    height: Math.max(implicitHeight, flick.height)
                    font: Theme.font.body
                    color: readOnly ? TextComponents.color.readOnlyText : TextComponents.color.text
                    selectionColor: TextComponents.color.accent
                    selectedTextColor: Theme.color.base000
                    persistentSelection: true
                    wrapMode: TextEdit.WrapAnywhere
                    selectByMouse: true
                    textFormat: TextEdit.PlainText
                    activeFocusOnTab: true
                    cursorDelegate: FieldCursor {}
                    onCursorRectangleChanged: flick.ensureVisible(cursorRectangle)

                    FieldPlaceholder {
                        text: field.placeholder
                        visible: editor.text.length === 0 && !editor.activeFocus
                    }

                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.RightButton
                        cursorShape: Qt.IBeamCursor
                        onClicked: mouse => TextMenu.openForEditor(editor, mouse.x, mouse.y)
                    }
                }
            }

            background: Rectangle {
                radius: 8
                color: field.backgroundColor
                border.width: 1
                border.color: TextComponents.borderColor(field.enabled, editor.activeFocus, box.hovered, field.hasError)

                // The paddings belong to the field too: a click there types at the end of the text.
                TapHandler {
                    onTapped: {
                        editor.cursorPosition = editor.length
                        editor.forceActiveFocus()
                    }
                }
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
