pragma Singleton
import QtQuick
import QtQuick.Templates as T
import DesignSystem 1.0

// The right-click menu of every text field. It keeps the last editor it was opened for and acts
// on that editor.
T.Menu {
    id: menu

    // A TextInput or a TextEdit.
    property var editor: null

    // The field passes where the pointer was pressed: the global cursor position is not known
    // on every platform.
    function openForEditor(target, pointerX, pointerY) {
        editor = target
        parent = target
        if (pointerX === undefined || pointerY === undefined)
            popup()
        else
            popup(target, pointerX, pointerY)
    }

    component TextMenuItem: T.MenuItem {
        id: item
        implicitWidth: 56
        implicitHeight: 28
        leftPadding: 12
        rightPadding: 12
        topPadding: 4
        bottomPadding: 4
        leftInset: 1
        rightInset: 1
        topInset: 1
        bottomInset: 1
        hoverEnabled: true
        font: Theme.font.body

        contentItem: DSText {
            text: item.text
            font: item.font
            color: item.enabled ? Theme.color.base900 : Theme.color.base400
            wrapMode: Text.NoWrap
            verticalAlignment: Text.AlignVCenter
        }

        background: Rectangle {
            radius: 8
            color: item.hovered && item.enabled ? Theme.color.base300 : Theme.color.base050
        }
    }

    padding: 0
    implicitWidth: 56
    implicitHeight: contentItem.implicitHeight

    contentItem: ListView {
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: false
        clip: true
        currentIndex: menu.currentIndex
    }

    background: Rectangle {
        radius: 8
        color: Theme.color.base050
        border.width: 1
        border.color: Theme.color.base100
    }

    TextMenuItem {
        objectName: "cutAction"
        text: "Cut"
        enabled: menu.editor !== null && menu.editor.selectedText.length > 0
        onTriggered: menu.editor.cut()
    }

    TextMenuItem {
        objectName: "copyAction"
        text: "Copy"
        enabled: menu.editor !== null && menu.editor.selectedText.length > 0
        onTriggered: menu.editor.copy()
    }

    TextMenuItem {
        objectName: "pasteAction"
        text: "Paste"
        enabled: menu.editor !== null && menu.editor.canPaste
        onTriggered: menu.editor.paste()
    }
}
