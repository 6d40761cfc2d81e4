import QtQuick
import QtQuick.Templates as T
import DesignSystem 1.0

// An entry of DSMenu: one line of plain text, highlighted under the pointer.
T.MenuItem {
    id: entry
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 32
    height: 32
    leftPadding: 24
    rightPadding: 24
    topPadding: 0
    bottomPadding: 0
    hoverEnabled: true
    font: Theme.font.bodyStrong

    contentItem: DSText {
        text: entry.text
        font: entry.font
        color: entry.enabled ? Theme.color.base900 : Theme.color.base300
        wrapMode: Text.NoWrap
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        color: entry.hovered && entry.enabled ? Theme.color.base300 : "transparent"
    }
}
