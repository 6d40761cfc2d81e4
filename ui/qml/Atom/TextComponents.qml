pragma Singleton
import QtQuick
import DesignSystem 1.0

// Colours, the border rule and the small parts that every text field is made of.
QtObject {
    id: components

    component FieldColors: QtObject {
        property color accent
        property color error
        property color placeholder
        property color enabled
        property color disabled
        property color frame
        property color hoveredFrame
        property color disabledFrame
        property color text
        property color readOnlyText
        property color hint
    }

    readonly property FieldColors color: FieldColors {
        accent: Theme.color.blue900
        error: Theme.color.red900
        placeholder: Theme.color.base500
        enabled: Theme.color.base000
        disabled: Theme.color.base100
        frame: Theme.color.base100
        hoveredFrame: Theme.color.base200
        disabledFrame: Theme.color.base100
        text: Theme.color.base900
        readOnlyText: Theme.color.base500
        hint: Theme.color.base400
    }

    // First match wins: an error outranks everything, a disabled field never shows focus or hover.
    function borderColor(enabled, focused, hovered, hasError) {
        if (hasError)
            return color.error
        if (!enabled)
            return color.disabledFrame
        if (focused)
            return color.accent
        if (hovered)
            return color.hoveredFrame
        return color.frame
    }

    // Text from outside (sites, user names, addresses) must never be read as markup: an image
    // tag in it would make the window fetch a URL.
    function escaped(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                           .replace(/"/g, "&quot;").replace(/'/g, "&#39;")
    }

    component Cursor: Rectangle {
        id: cursor
        property bool blinkOn: true
        width: 1
        height: 24
        color: blinkOn ? TextComponents.color.accent : "transparent"
        onVisibleChanged: blinkOn = true

        Timer {
            interval: 525
            repeat: true
            running: cursor.visible
            onTriggered: cursor.blinkOn = !cursor.blinkOn
        }
    }

    component Placeholder: DSText {
        x: parent ? parent.leftPadding : 0
        y: parent ? parent.topPadding : 0
        width: parent ? parent.width - parent.leftPadding - parent.rightPadding : implicitWidth
        height: parent ? parent.height - parent.topPadding - parent.bottomPadding : implicitHeight
        verticalAlignment: Text.AlignTop
        color: TextComponents.color.placeholder
        textFormat: Text.PlainText
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
    }

    component Title: DSText {
        visible: text !== ""
        width: parent ? parent.width : implicitWidth
        font: Theme.font.bodyStrong
        color: enabled ? Theme.color.base900 : Theme.color.base400
    }

    component Error: DSText {
        font: Theme.font.caption
        color: TextComponents.color.error
    }

    component Hint: DSText {
        visible: text !== ""
        horizontalAlignment: Text.AlignRight
        font: Theme.font.caption
        color: TextComponents.color.hint
    }
}
