import QtQuick
import QtQuick.Templates as T
import Atom 1.0
import DesignSystem 1.0

// One entry of the settings menu; a tab button, so the entries of one column exclude each other.
T.TabButton {
    id: entry

    implicitWidth: parent ? parent.width : implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 36
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    spacing: 12
    hoverEnabled: true
    font: Theme.font.bodyStrong

    contentItem: Row {
        spacing: entry.spacing

        TintImage {
            id: entryIcon
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            visible: String(entry.icon.source) !== ""
            source: entry.icon.source
            color: entry.checked ? Theme.color.blue900 : Theme.color.base500
        }

        DSText {
            objectName: "entryText"
            anchors.verticalCenter: parent.verticalCenter
            // A long text is cut rather than run out of the menu column.
            width: Math.min(implicitWidth, entry.availableWidth - (entryIcon.visible ? entryIcon.width + entry.spacing : 0))
            elide: Text.ElideRight
            text: entry.text
            font: entry.font
            wrapMode: Text.NoWrap
            color: entry.checked ? Theme.color.blue900 : Theme.color.base700
        }
    }

    background: Rectangle {
        radius: 8
        color: Theme.color.blue100
        visible: entry.checked
    }
}
