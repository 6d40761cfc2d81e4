import QtQuick
import QtQuick.Templates as T
import DesignSystem 1.0

// Six one-digit cells for passcodes and e-mailed codes. Typing moves along the cells, Backspace
// moves back, and a pasted code fills the cells from the current one.
Item {
    id: control

    readonly property bool isValidPasscode: internal.rawText.length === 6
    readonly property string passcode: isValidPasscode ? internal.rawText : ""
    property bool hasError: false
    property string errorText: ""
    property int echoMode: TextInput.Password

    signal newPasscodeEntered()
    signal textChanged()
    signal enterKeyPressed()

    component InputState: QtObject {
        property string rawText: ""
    }

    readonly property InputState internal: InputState {}

    function cell(index) {
        return cells.itemAt(index)
    }

    function updateRawText() {
        let text = ""
        for (let i = 0; i < cells.count; ++i)
            text += cell(i).text
        internal.rawText = text
    }

    function clear() {
        for (let i = 0; i < cells.count; ++i)
            cell(i).text = ""
        updateRawText()
    }

    function takeFocus() {
        for (let i = 0; i < cells.count; ++i) {
            if (cell(i).text === "") {
                cell(i).forceActiveFocus()
                return
            }
        }
    }

    function reset() {
        clear()
        takeFocus()
    }

    function focusCell(index) {
        if (index < 0 || index >= cells.count)
            return
        cell(index).forceActiveFocus()
        cell(index).selectAll()
    }

    function clipboardText() {
        clipboardReader.clear()
        clipboardReader.paste()
        return clipboardReader.text
    }

    function pasteInto(index, text) {
        for (let i = index; i < cells.count; ++i) {
            focusCell(i)
            if (text.length === 0 || text[0] < "0" || text[0] > "9")
                break
            cell(i).text = text[0]
            updateRawText()
            text = text.slice(1)
            if (text.length === 0)
                break
        }
        updateRawText()
    }

    // Emitted a turn later, so a handler that clears the control runs after the current edit.
    function announceNewPasscode() {
        control.newPasscodeEntered()
    }

    // Qt 6.4 describes Qt.callLater to qmllint as a property, not a method: hence the disables.
    onPasscodeChanged: if (isValidPasscode) Qt.callLater(control.announceNewPasscode) // qmllint disable type
    onActiveFocusChanged: if (activeFocus) takeFocus()
    onVisibleChanged: if (!visible) clear()

    activeFocusOnTab: true
    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    // Reads the clipboard: a hidden editor pastes into itself.
    TextInput {
        id: clipboardReader
        visible: false
    }

    Column {
        id: column
        spacing: 8

        Row {
            spacing: 0

            Repeater {
                id: cells
                model: 6

                T.TextField {
                    id: cellField

                    required property int index
                    readonly property bool isLast: cellField.index === cells.count - 1

                    objectName: "codeCell" + cellField.index
                    enabled: control.enabled && control.visible
                    echoMode: control.echoMode
                    maximumLength: 1
                    validator: RegularExpressionValidator { regularExpression: /[0-9]/ }
                    inputMethodHints: Qt.ImhDigitsOnly
                    hoverEnabled: true
                    selectByMouse: false
                    topInset: 4
                    bottomInset: 4
                    leftInset: cellField.index === 3 ? 8 : 4
                    rightInset: cellField.index === 2 ? 8 : 4
                    topPadding: topInset
                    bottomPadding: bottomInset
                    leftPadding: leftInset
                    rightPadding: rightInset
                    implicitWidth: 36 + leftInset + rightInset
                    implicitHeight: 48
                    horizontalAlignment: TextInput.AlignHCenter
                    verticalAlignment: TextInput.AlignVCenter
                    font.family: Theme.font.body.family
                    font.pixelSize: 18
                    color: Theme.color.base900
                    selectionColor: Theme.color.blue500
                    selectedTextColor: Theme.color.base000
                    passwordCharacter: "\u2022"

                    background: Rectangle {
                        radius: 8
                        color: Theme.color.base000
                        border.width: 1
                        border.color: TextComponents.borderColor(control.enabled, cellField.activeFocus,
                                                                 cellField.hovered, control.hasError)
                    }

                    onTextChanged: {
                        control.updateRawText()
                        control.textChanged()
                    }

                    onTextEdited: {
                        if (text.length === 1) {
                            if (isLast)
                                control.updateRawText()
                            else
                                control.focusCell(cellField.index + 1)
                        } else if (text.length === 0) {
                            control.focusCell(cellField.index - 1)
                        }
                    }

                    // The editor's own release handling runs after the tap and drops a
                    // selection made during it, so the content is selected a turn later.
                    TapHandler {
                        onTapped: {
                            cellField.forceActiveFocus()
                            Qt.callLater(cellField.selectAll) // qmllint disable type
                        }
                    }

                    Keys.onPressed: event => {
                        if (event.matches(StandardKey.Paste)) {
                            control.pasteInto(cellField.index, control.clipboardText())
                        } else if (event.key === Qt.Key_Left) {
                            control.focusCell(cellField.index - 1)
                        } else if (event.key === Qt.Key_Right) {
                            control.focusCell(cellField.index + 1)
                        } else if (event.key === Qt.Key_Backspace) {
                            if (text === "") {
                                if (cellField.index > 0) {
                                    control.focusCell(cellField.index - 1)
                                    control.cell(cellField.index - 1).text = ""
                                }
                            } else {
                                text = ""
                            }
                        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                            control.updateRawText()
                            control.enterKeyPressed()
                        } else {
                            return
                        }
                        event.accepted = true
                    }
                }
            }
        }

        FieldError {
            objectName: "errorLine"
            width: parent.width
            text: control.errorText
            color: control.hasError ? TextComponents.color.error : "transparent"
        }
    }
}
