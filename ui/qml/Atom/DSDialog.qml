import QtQuick
import QtQuick.Templates as T
import Compatibility 1.0
import DesignSystem 1.0

// The modal dialog: title, content and a footer row whose first item stands at the right.
T.Dialog {
    id: dialog

    property alias footerItems: footerRow.children

    anchors.centerIn: T.Overlay.overlay
    implicitWidth: 480
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))
    leftPadding: 24
    rightPadding: 24
    topPadding: 0
    bottomPadding: 0
    modal: true
    dim: true
    font: Theme.font.body

    T.Overlay.modal: Rectangle {
        color: "#99000000"
    }

    header: DSText {
        text: dialog.title
        visible: dialog.title !== ""
        font: Theme.font.subtitle
        padding: 24
        bottomPadding: 16
    }

    footer: T.Control {
        visible: footerRow.children.length > 0
        padding: 24
        topPadding: 40
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding

        contentItem: Row {
            id: footerRow
            layoutDirection: Qt.RightToLeft
            spacing: 8
        }
    }

    background: Item {
        DropShadow {
            anchors.fill: card
            source: card
            horizontalOffset: 0
            verticalOffset: 32
            radius: 64
            samples: 129
            color: "#30000000"
        }

        Rectangle {
            id: card
            anchors.fill: parent
            radius: 12
            color: Theme.color.base000
        }
    }
}
