import QtQuick
import QtQuick.Templates as T
import Atom 1.0
import DesignSystem 1.0

// One row of a settings card: optional prefix, title and description, optional postfix. A row
// whose postfix is a switch acts as that switch when clicked.
T.ItemDelegate {
    id: row

    property font textFont: Theme.font.bodyStrong
    property color textColor: enabled ? Theme.color.base900 : Theme.color.base400
    // Plain unless a page composes markup: the texts are the host's, translations included.
    property alias textFormat: title.textFormat
    property string description
    property font descriptionFont: Theme.font.body
    property alias descriptionTextFormat: descriptionText.textFormat
    property Item prefix: null
    property Item postfix: null

    // Only the first row of a card keeps rounded top corners, and only the first has no line above.
    readonly property bool isFirstRow: edgeRow(true) === row
    readonly property bool isLastRow: edgeRow(false) === row

    signal linkActivated(string link)

    component Nav: TintImage {
        width: 16
        height: 16
        source: Theme.icon.arrowRight
    }

    component OutLink: TintImage {
        width: 18
        height: 18
        source: Theme.icon.outLink
    }

    component Icon: TintImage {
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        anchors.left: parent ? parent.left : undefined
    }

    function edgeRow(first) {
        if (!parent)
            return row
        const siblings = parent.children
        for (let i = 0; i < siblings.length; ++i) {
            const sibling = siblings[first ? i : siblings.length - 1 - i]
            if (sibling.visible)
                return sibling
        }
        return row
    }

    width: parent ? parent.width : implicitWidth
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(56, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 20
    rightPadding: 20
    topPadding: 14
    bottomPadding: 14
    spacing: title.visible && descriptionText.visible ? 16 : 12
    hoverEnabled: true
    icon.width: 20
    icon.height: 20
    icon.color: Theme.color.base500

    onClicked: {
        if (!postfix)
            return
        if (postfix.objectName === "DSSwitch") {
            const control = postfix as T.AbstractButton
            control.checked = !control.checked
            control.toggled()
        } else if (postfix.objectName === "BoolPrefSwitch") {
            postfix.toggle()
        }
    }

    contentItem: Item {
        implicitWidth: prefixBox.implicitWidth + texts.implicitWidth + postfixBox.implicitWidth
                       + (prefixBox.contentVisible ? row.spacing : 0) + (postfixBox.contentVisible ? row.spacing : 0)
        implicitHeight: Math.max(prefixBox.implicitHeight, texts.implicitHeight, postfixBox.implicitHeight)

        ControlItemBox {
            id: prefixBox
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            contentItem: row.prefix
        }

        Column {
            id: texts
            anchors.left: prefixBox.right
            anchors.leftMargin: prefixBox.contentVisible ? row.spacing : 0
            anchors.right: postfixBox.left
            anchors.rightMargin: postfixBox.contentVisible ? row.spacing : 0
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            DSText {
                id: title
                objectName: "rowTitle"
                width: parent.width
                visible: text !== ""
                text: row.text
                font: row.textFont
                color: row.textColor
                onLinkActivated: link => row.linkActivated(link)
            }

            DSText {
                id: descriptionText
                objectName: "rowDescription"
                width: parent.width
                visible: text !== ""
                text: row.description
                font: row.descriptionFont
                color: Theme.color.base600
                onLinkActivated: link => row.linkActivated(link)
            }
        }

        ControlItemBox {
            id: postfixBox
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            contentItem: row.postfix
        }
    }

    background: Item {
        readonly property color highlight: Theme.color.bakeAlpha(Theme.color.base000, Theme.color.base700, 0.06)

        Rectangle {
            objectName: "hoverHighlight"
            anchors.fill: parent
            visible: row.hovered
            radius: 12
            color: parent.highlight

            // Square covers hide the rounded corners between rows.
            Rectangle {
                anchors.top: parent.top
                width: parent.width
                height: parent.radius
                visible: !row.isFirstRow
                color: parent.color
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: parent.radius
                visible: !row.isLastRow
                color: parent.color
            }
        }

        HorizontalLine {
            objectName: "rowLine"
            anchors.top: parent.top
            width: parent.width
            visible: !row.isFirstRow
        }
    }
}
