import QtQuick
import QtQuick.Templates as T
import Compatibility 1.0
import DesignSystem 1.0

// One word of a key phrase, optionally numbered.
T.Control {
    id: tag

    property int num: -1
    readonly property bool showNum: num !== -1
    property string word: "word"

    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    spacing: 8
    hoverEnabled: true
    font: Theme.font.bodyStrong
    implicitWidth: Math.max(implicitContentWidth + leftPadding + rightPadding, showNum ? 0 : 80)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row
            anchors.centerIn: parent
            spacing: tag.spacing

            Text {
                objectName: "number"
                visible: tag.showNum
                text: tag.num
                textFormat: Text.PlainText
                font: tag.font
                color: Theme.color.blue900
            }

            Text {
                objectName: "word"
                text: tag.word
                textFormat: Text.PlainText
                font: tag.font
                color: Theme.color.base900
            }
        }
    }

    background: Item {
        DropShadow {
            anchors.fill: chip
            source: chip
            visible: tag.hovered
            horizontalOffset: 0
            verticalOffset: 2
            radius: 4
            samples: 24
            color: "#1A000000"
        }

        Rectangle {
            id: chip
            anchors.fill: parent
            radius: height / 2
            color: Theme.color.base000
            border.width: 1
            border.color: tag.hovered ? Theme.color.base200 : Theme.color.base100
        }
    }

    HoverHandler {
        cursorShape: Qt.ClosedHandCursor
    }
}
