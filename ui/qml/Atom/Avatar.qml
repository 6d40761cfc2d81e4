import QtQuick
import DesignSystem 1.0

// A circle with the first letter of a name.
Rectangle {
    id: avatar

    property string glyphSource

    implicitWidth: 40
    implicitHeight: 40
    radius: Math.min(width, height) / 2
    color: Theme.color.blue100

    Text {
        objectName: "glyph"
        anchors.centerIn: parent
        // By code point, so a letter outside the basic plane is not cut in half.
        text: avatar.glyphSource.length > 0 ? Array.from(avatar.glyphSource)[0].toUpperCase() : "A"
        textFormat: Text.PlainText
        font: Theme.font.bodyStrong
        color: Theme.color.blue900
    }
}
