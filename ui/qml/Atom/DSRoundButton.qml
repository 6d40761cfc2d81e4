import QtQuick
import QtQuick.Templates as T
import DesignSystem 1.0

// An icon button with a round hover highlight.
T.AbstractButton {
    id: control

    padding: 8
    hoverEnabled: true
    icon.width: 20
    icon.height: 20
    icon.color: Theme.icon.defaultFill
    implicitWidth: icon.width + leftPadding + rightPadding
    implicitHeight: icon.height + topPadding + bottomPadding

    contentItem: TintImage {
        source: control.icon.source
        color: control.icon.color
    }

    background: Rectangle {
        radius: Math.min(width, height) / 2
        color: Theme.color.alpha(Theme.color.base700, 0.2)
        visible: control.hovered && control.enabled
    }
}
