pragma Singleton
import QtQuick
import DesignSystem 1.0

// Colours and the border rule of every text field; the parts fields are made of are FieldCursor,
// FieldPlaceholder, FieldTitle, FieldError and FieldHint.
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
}
