import QtQuick
import QtQuick.Templates as T
import DesignSystem 1.0

// One row of a list, as wide as the list.
T.ItemDelegate {
    id: control

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 40
    padding: 0
    hoverEnabled: true
    font: Theme.font.body

    contentItem: DSText {
        text: control.text
        font: control.font
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
}
