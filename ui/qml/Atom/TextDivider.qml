import QtQuick
import QtQuick.Templates as T
import DesignSystem 1.0

// A labelled divider.
T.Control {
    id: divider

    property string text

    leftPadding: 20
    rightPadding: 20
    topPadding: 8
    bottomPadding: 8
    font: Theme.font.bodyStrong
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: DSText {
        text: divider.text
        font: divider.font
        color: Theme.color.base500
    }

    background: Rectangle {
        color: Theme.color.base000
    }
}
