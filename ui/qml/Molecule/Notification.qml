import QtQuick
import QtQuick.Templates as T
import Atom 1.0
import Compatibility 1.0
import Controller 1.0
import DesignSystem 1.0

// The settings window's toast. Its text may carry a site name from the host, so it is plain text.
T.Control {
    id: toast

    property bool notificationVisible: Api.notification.notificationVisible
    property string notificationText: Api.notification.notificationText

    visible: notificationVisible
    leftPadding: 16
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: Row {
        spacing: 16

        DSText {
            objectName: "notificationText"
            width: Math.min(implicitWidth, 280)
            height: Math.max(48, implicitHeight)
            topPadding: 8
            bottomPadding: 8
            text: toast.notificationText
            font: Theme.font.bodyStrong
            color: Theme.color.base900
            verticalAlignment: Text.AlignVCenter
        }

        DSRoundButton {
            objectName: "notificationClose"
            width: 48
            height: 48
            padding: 12
            topInset: 4
            bottomInset: 4
            leftInset: 4
            rightInset: 4
            icon.source: Theme.icon.close
            onClicked: Api.notification.hideCurrentMessage()
        }
    }

    background: Item {
        DropShadow {
            anchors.fill: card
            source: card
            horizontalOffset: 0
            verticalOffset: 1.0
            radius: 8
            samples: 12
            color: "#44000000"
        }

        Rectangle {
            id: card
            anchors.fill: parent
            radius: 8
            color: Theme.color.base000
        }
    }
}
