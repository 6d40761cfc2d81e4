import QtQuick

// The text cursor of every field: 1 by 24 in the accent colour, blinking every 525 ms while shown.
Rectangle {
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
