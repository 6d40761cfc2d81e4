import QtQuick
import QtQuick.Templates as T
import DesignSystem 1.0

// The base of every text button: label, loading state with a throbber, and the focus ring.
T.AbstractButton {
    id: control

    property color textColor: Theme.color.base900
    property bool loading: false
    property real radius: 0
    property color focusBorderColor: Theme.color.blue500
    property real borderWidth: 0
    property color borderColor: "transparent"
    property color backgroundColor: Theme.color.base000

    // A derived control may bind enabled to its own condition, which replaces this one.
    enabled: !loading
    leftPadding: 16
    rightPadding: 16
    topPadding: 0
    bottomPadding: 0
    font: Theme.font.bodyStrong
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    // A dialog that closed while this button was busy reopens with the button idle.
    onVisibleChanged: if (!visible) loading = false

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: Math.max(36, label.implicitHeight)

        DSText {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            text: control.text
            font: control.font
            // Transparent rather than hidden, so the button keeps its size while loading.
            color: control.loading ? "transparent" : control.textColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
        }

        // Made only while loading: a window holds many buttons and few of them are ever busy.
        Loader {
            anchors.centerIn: parent
            active: control.loading
            sourceComponent: Throbber {
                objectName: "throbber"
                color: Theme.color.base300
            }
        }
    }

    background: Rectangle {
        color: control.backgroundColor
        radius: control.radius
        border.width: control.borderWidth
        border.color: control.borderColor

        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            anchors.margins: -2
            visible: control.activeFocus
            color: "transparent"
            radius: control.radius + 2
            border.width: 2
            border.color: control.focusBorderColor
        }
    }
}
