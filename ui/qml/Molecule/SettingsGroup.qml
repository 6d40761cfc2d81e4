import QtQuick
import QtQuick.Templates as T
import Atom 1.0
import Compatibility 1.0
import DesignSystem 1.0

// A settings card with an optional header line above it. On a page pushed onto the settings
// stack the header carries the back button.
T.Page {
    id: group

    property T.StackView stack: null
    readonly property int radius: 12
    property Item headerPrefix: null
    property Item headerPostfix: null
    property real contentColumnSpacing: 0
    property real contentLeftMargin: 0
    property real contentRightMargin: 0
    property real contentTopMargin: 0
    property real contentBottomMargin: 0
    default property alias columnData: column.data
    readonly property alias contentColumn: column
    readonly property bool headerShown: title !== ""
    readonly property bool backButtonShown: stack !== null && stack.depth > 1

    implicitWidth: parent ? parent.width : 0
    implicitHeight: (headerShown ? header.implicitHeight + spacing : 0) + implicitContentHeight + topPadding + bottomPadding
    spacing: 12
    padding: 0
    topPadding: headerShown ? 0 : 12
    topInset: (headerShown ? header.height : 0) + 12
    font: Theme.font.body

    header: Header {
        visible: group.headerShown
        text: group.title
        postfix: group.headerPostfix
        prefix: Row {
            visible: group.backButtonShown || group.headerPrefix !== null
            spacing: 20

            T.AbstractButton {
                id: backButton
                objectName: "backButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: group.backButtonShown
                implicitWidth: 26
                implicitHeight: 26
                padding: 5
                hoverEnabled: true
                onClicked: group.stack.pop()

                contentItem: TintImage {
                    width: 16
                    height: 16
                    rotation: 180
                    source: Theme.icon.arrowRight
                    color: Theme.color.base500
                }

                background: Rectangle {
                    radius: 6
                    color: backButton.hovered ? Theme.color.alpha(Theme.color.base400, 0.2) : Theme.color.base100
                }
            }

            ControlItemBox {
                anchors.verticalCenter: parent.verticalCenter
                contentItem: group.headerPrefix
            }
        }
    }

    contentItem: Item {
        implicitHeight: column.implicitHeight + group.contentTopMargin + group.contentBottomMargin

        Column {
            id: column
            x: group.contentLeftMargin
            y: group.contentTopMargin
            width: parent.width - group.contentLeftMargin - group.contentRightMargin
            spacing: group.contentColumnSpacing
        }
    }

    background: Item {
        DropShadow {
            anchors.fill: card
            source: card
            horizontalOffset: 0
            // Whole pixels: the shadow is blurred at a rounded offset, and its cached texture
            // would otherwise be drawn a fraction of a pixel off it, softening its edge.
            verticalOffset: 2
            radius: 5.6
            samples: 17
            color: "#18000000"
        }

        Rectangle {
            id: card
            anchors.fill: parent
            radius: group.radius
            color: Theme.color.base000
        }
    }
}
