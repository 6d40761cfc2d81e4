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
        id: cardBackground

        // A card of a long list is taller than a graphics driver lets a layer be (8192 or 16384
        // pixels on many): its shadow, blurred through a layer of the card's size, could not be
        // made, and every frame logged the failure and went without the shadow. Above this height
        // the shadow is made from a short card's: its top and bottom halves at the card's ends, and
        // its middle line, the same all along the straight sides, stretched between them.
        readonly property real tallestShadowLayer: 4096

        Loader {
            anchors.fill: parent
            sourceComponent: cardBackground.height > cardBackground.tallestShadowLayer ? tallCardShadow : cardShadow
        }

        Rectangle {
            id: card
            anchors.fill: parent
            radius: group.radius
            color: Theme.color.base000
        }

        Component {
            id: cardShadow

            CardShadow {
                source: card
            }
        }

        Component {
            id: tallCardShadow

            Item {
                id: pieces

                // Beyond the card's edges by more than the shadow reaches.
                readonly property real margin: 16
                readonly property real sampleHeight: 128
                readonly property real halfSample: sampleHeight / 2

                // A short card, drawn only into its shadow, and the shadow, shown only through the
                // pieces. The effect draws the card over its shadow: in the card's colour, as the
                // whole card's shadow draws the card.
                Rectangle {
                    id: sampleCard
                    width: pieces.width
                    height: pieces.sampleHeight
                    radius: group.radius
                    color: card.color
                    visible: false
                }

                CardShadow {
                    id: sampleShadow
                    width: pieces.width
                    height: pieces.sampleHeight
                    source: sampleCard
                }

                ShaderEffectSource {
                    x: -pieces.margin
                    y: -pieces.margin
                    width: pieces.width + 2 * pieces.margin
                    height: pieces.halfSample + pieces.margin
                    sourceItem: sampleShadow
                    hideSource: true
                    sourceRect: Qt.rect(x, y, width, height)
                }

                ShaderEffectSource {
                    x: -pieces.margin
                    y: pieces.halfSample
                    width: pieces.width + 2 * pieces.margin
                    height: pieces.height - pieces.sampleHeight
                    sourceItem: sampleShadow
                    hideSource: true
                    sourceRect: Qt.rect(x, y, width, 1)
                }

                ShaderEffectSource {
                    x: -pieces.margin
                    y: pieces.height - pieces.halfSample
                    width: pieces.width + 2 * pieces.margin
                    height: pieces.halfSample + pieces.margin
                    sourceItem: sampleShadow
                    hideSource: true
                    sourceRect: Qt.rect(x, pieces.halfSample, width, height)
                }
            }
        }
    }

    component CardShadow: DropShadow {
        horizontalOffset: 0
        // Whole pixels: the shadow is blurred at a rounded offset, and its cached texture
        // would otherwise be drawn a fraction of a pixel off it, softening its edge.
        verticalOffset: 2
        radius: 5.6
        samples: 17
        color: "#18000000"
    }
}
