import QtQuick
import QtQuick.Templates as T
import Atom 1.0
import DesignSystem 1.0

// A server line: its picture and its name.
T.ItemDelegate {
    id: item

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 44
    leftPadding: 16
    topPadding: 7
    bottomPadding: 7
    spacing: 8
    font: Theme.font.body

    contentItem: Row {
        spacing: item.spacing

        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            source: item.icon.source
            cache: false
            mipmap: true
            fillMode: Image.PreserveAspectFit
        }

        DSText {
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            font: item.font
            wrapMode: Text.NoWrap
            color: Theme.color.base800
        }
    }

    background: Rectangle {
        color: Theme.color.base000
        visible: item.pressed
    }
}
