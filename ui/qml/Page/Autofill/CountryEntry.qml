import QtQuick
import QtQuick.Templates as T
import Atom 1.0
import DesignSystem 1.0

// One entry of the country list. A separator shows as a line of dashes and never lights up.
T.ItemDelegate {
    id: entry

    property bool separator: false

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 26
    leftPadding: 8
    rightPadding: 8
    topPadding: 0
    bottomPadding: 0
    hoverEnabled: !separator
    enabled: !separator
    font: Theme.font.body

    contentItem: DSText {
        text: entry.text
        font: entry.font
        color: Theme.color.base800
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        color: entry.highlighted && !entry.separator ? Theme.color.blue900 : "transparent"
    }
}
