import QtQuick
import QtQuick.Templates as T
import DesignSystem 1.0

// A title line with optional items before and after the text.
T.ToolBar {
    id: header

    property string text
    property color color: Theme.color.base500
    property Item prefix: null
    property Item postfix: null

    font: Theme.font.bodyStrong
    padding: 0
    readonly property real prefixGap: prefixBox.contentVisible && label.text !== "" ? 20 : 0
    readonly property real postfixGap: postfixBox.contentVisible && (label.text !== "" || prefixBox.contentVisible) ? 20 : 0
    // The text's width on one line, measured apart from the label: the label's own implicit width
    // changes as its width wraps it, which would feed back into that width. Measured by a text laid
    // out as the label is: the font's advance leaves out a last glyph's overhang, and a label that
    // much too narrow breaks its last word.
    readonly property real textWidth: oneLine.implicitWidth
    // From the parts' implicit sizes, not the row's, so the label may shrink to the header's width.
    implicitWidth: prefixBox.implicitWidth + prefixGap + textWidth + postfixGap + postfixBox.implicitWidth
                   + leftPadding + rightPadding
    implicitHeight: Math.max(36, contentItem.implicitHeight + topPadding + bottomPadding)
    background: null

    Text {
        id: oneLine
        visible: false
        textFormat: label.textFormat
        wrapMode: Text.NoWrap
        font: header.font
        text: header.text
    }

    // The boxes stay visible (their size follows their item); the gaps follow what is shown.
    contentItem: Row {
        spacing: 0

        ControlItemBox {
            id: prefixBox
            anchors.verticalCenter: parent.verticalCenter
            contentItem: header.prefix
        }
        Item {
            width: header.prefixGap
            height: 1
        }
        DSText {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(header.textWidth, Math.max(0, header.availableWidth - prefixBox.implicitWidth - header.prefixGap
                                                    - header.postfixGap - postfixBox.implicitWidth))
            text: header.text
            font: header.font
            color: header.color
        }
        Item {
            width: header.postfixGap
            height: 1
        }
        ControlItemBox {
            id: postfixBox
            anchors.verticalCenter: parent.verticalCenter
            contentItem: header.postfix
        }
    }
}
