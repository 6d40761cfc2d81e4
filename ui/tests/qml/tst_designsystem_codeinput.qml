import QtQuick
import QtTest
import Atom 1.0

TestCase {
    id: testCase
    name: "DesignSystemCodeInput"
    when: windowShown
    // A test case is hidden by default; the controls need a shown parent to take focus and input.
    visible: true
    width: 400
    height: 200

    Component {
        id: codeInputComponent
        CodeInput {}
    }

    // Puts text on the clipboard the way a user's copy does.
    TextInput {
        id: clipboardWriter
        visible: false
    }

    SignalSpy { id: newPasscodeSpy; signalName: "newPasscodeEntered" }
    SignalSpy { id: enterSpy; signalName: "enterKeyPressed" }
    SignalSpy { id: textSpy; signalName: "textChanged" }

    property CodeInput input: null

    function init() {
        input = createTemporaryObject(codeInputComponent, testCase)
        newPasscodeSpy.target = input
        enterSpy.target = input
        textSpy.target = input
        newPasscodeSpy.clear()
        enterSpy.clear()
        textSpy.clear()
        input.forceActiveFocus()
        verify(input.cell(0).activeFocus, "taking focus puts it into the first empty cell")
    }

    function cellTexts() {
        let texts = []
        for (let i = 0; i < 6; ++i)
            texts.push(input.cell(i).text)
        return texts
    }

    function focusedCell() {
        for (let i = 0; i < 6; ++i) {
            if (input.cell(i).activeFocus)
                return i
        }
        return -1
    }

    function typeDigits(digits) {
        for (const digit of digits)
            keyClick(digit)
    }

    function copyToClipboard(text) {
        clipboardWriter.text = text
        clipboardWriter.selectAll()
        clipboardWriter.copy()
    }

    function test_typing_data() {
        return [
            { tag: "three digits move focus to the fourth cell", keys: "123", cells: ["1", "2", "3", "", "", ""], focus: 3, valid: false },
            { tag: "letters are refused", keys: "1a", cells: ["1", "", "", "", "", ""], focus: 1, valid: false },
            { tag: "six digits make a passcode", keys: "123456", cells: ["1", "2", "3", "4", "5", "6"], focus: 5, valid: true },
            { tag: "a seventh digit finds no room", keys: "1234567", cells: ["1", "2", "3", "4", "5", "6"], focus: 5, valid: true },
        ]
    }

    function test_typing(data) {
        typeDigits(data.keys)
        compare(cellTexts(), data.cells)
        compare(focusedCell(), data.focus)
        compare(input.isValidPasscode, data.valid)
        compare(input.passcode, data.valid ? "123456" : "")
    }

    function test_keys_data() {
        return [
            { tag: "Backspace in an empty cell clears the previous one and moves there",
              keys: "123", key: Qt.Key_Backspace, cells: ["1", "2", "", "", "", ""], focus: 2 },
            { tag: "Backspace in a full cell clears it and stays",
              keys: "12", before: Qt.Key_Left, key: Qt.Key_Backspace, cells: ["1", "", "", "", "", ""], focus: 1 },
            { tag: "Left moves back", keys: "12", key: Qt.Key_Left, cells: ["1", "2", "", "", "", ""], focus: 1 },
            { tag: "Right moves on", keys: "12", before: Qt.Key_Left, key: Qt.Key_Right, cells: ["1", "2", "", "", "", ""], focus: 2 },
            { tag: "Left in the first cell stays", keys: "", key: Qt.Key_Left, cells: ["", "", "", "", "", ""], focus: 0 },
            { tag: "Backspace in the first empty cell stays", keys: "", key: Qt.Key_Backspace, cells: ["", "", "", "", "", ""], focus: 0 },
        ]
    }

    function test_keys(data) {
        typeDigits(data.keys)
        if (data.before !== undefined)
            keyClick(data.before)
        keyClick(data.key)
        compare(cellTexts(), data.cells)
        compare(focusedCell(), data.focus)
    }

    function test_moving_selects_so_typing_replaces() {
        typeDigits("12")
        keyClick(Qt.Key_Left)
        compare(input.cell(1).selectedText, "2")
        keyClick("7")
        compare(cellTexts(), ["1", "7", "", "", "", ""])
        compare(focusedCell(), 2)
    }

    function test_new_passcode_is_announced_once_a_turn_later() {
        // Key clicks turn the event loop themselves, so the edit is made directly here.
        input.pasteInto(0, "123456")
        compare(input.passcode, "123456")
        compare(newPasscodeSpy.count, 0, "not during the edit")
        newPasscodeSpy.wait(1000)
        compare(newPasscodeSpy.count, 1)
        wait(50)
        compare(newPasscodeSpy.count, 1)
    }

    function test_handler_may_clear_after_typing_the_last_digit() {
        input.newPasscodeEntered.connect(input.reset)
        typeDigits("123456")
        tryCompare(newPasscodeSpy, "count", 1)
        compare(cellTexts(), ["", "", "", "", "", ""])
        compare(focusedCell(), 0)
        compare(newPasscodeSpy.count, 1)
    }

    function test_return_with_four_digits() {
        typeDigits("1234")
        keyClick(Qt.Key_Return)
        compare(enterSpy.count, 1)
        verify(!input.isValidPasscode)
        keyClick(Qt.Key_Enter)
        compare(enterSpy.count, 2)
        wait(0)
        compare(newPasscodeSpy.count, 0)
    }

    function test_paste_data() {
        return [
            { tag: "a letter ends the paste", clipboard: "12a456", prefill: "", cells: ["1", "2", "", "", "", ""], focus: 2, valid: false },
            { tag: "seven digits fill all six cells", clipboard: "1234567", prefill: "", cells: ["1", "2", "3", "4", "5", "6"], focus: 5, valid: true },
            { tag: "cells after the paste stay as they were", clipboard: "9x", prefill: "123456", cells: ["9", "2", "3", "4", "5", "6"], focus: 1, valid: true },
            { tag: "nothing to paste", clipboard: "abc", prefill: "", cells: ["", "", "", "", "", ""], focus: 0, valid: false },
        ]
    }

    function test_paste(data) {
        typeDigits(data.prefill)
        if (data.prefill !== "")
            input.cell(0).forceActiveFocus()
        copyToClipboard(data.clipboard)
        keySequence(StandardKey.Paste)
        compare(cellTexts(), data.cells)
        compare(focusedCell(), data.focus)
        compare(input.isValidPasscode, data.valid)
    }

    function test_paste_from_the_middle() {
        typeDigits("12")
        copyToClipboard("3456")
        keyClick(Qt.Key_V, Qt.ControlModifier)
        compare(cellTexts(), ["1", "2", "3", "4", "5", "6"])
        newPasscodeSpy.wait(1000)
        compare(newPasscodeSpy.count, 1)
    }

    function test_click_selects_the_cell() {
        typeDigits("123")
        mouseClick(input.cell(1))
        compare(focusedCell(), 1)
        tryCompare(input.cell(1), "selectedText", "2")
    }

    function test_clear_take_focus_and_reset() {
        typeDigits("12")
        input.cell(4).forceActiveFocus()
        input.takeFocus()
        compare(focusedCell(), 2, "the first empty cell")
        input.reset()
        compare(cellTexts(), ["", "", "", "", "", ""])
        compare(focusedCell(), 0)
        typeDigits("123456")
        input.cell(2).forceActiveFocus()
        input.takeFocus()
        compare(focusedCell(), 2, "no cell is empty: focus stays")
    }

    function test_hiding_clears() {
        typeDigits("123")
        input.visible = false
        compare(cellTexts(), ["", "", "", "", "", ""])
        verify(!input.cell(0).enabled, "hidden cells take no input")
        input.visible = true
        verify(input.cell(0).enabled)
    }

    function test_every_cell_edit_is_reported() {
        typeDigits("12")
        keyClick(Qt.Key_Backspace)
        compare(textSpy.count, 3)
    }

    function test_error_line_keeps_its_place() {
        const errorLine = findChild(input, "errorLine")
        input.errorText = "Wrong code"
        const height = input.implicitHeight
        compare(String(errorLine.color), "#00000000")
        input.hasError = true
        compare(input.implicitHeight, height)
        verify(errorLine.color.a > 0)
    }
}
