import QtQuick
import Compatibility 1.0

// An icon painted in one colour over its opaque pixels. A transparent colour leaves the picture
// as drawn, so the overlay layer is only paid for when a colour is set.
Image {
    id: image

    property color color: "transparent"

    asynchronous: true
    antialiasing: true
    smooth: true
    fillMode: Image.PreserveAspectFit
    // SVG icons are drawn at the size shown, not scaled from their nominal 16 pixels. Set a turn
    // later: the size may itself follow the picture's implicit size.
    function fitSourceSize() {
        if (width > 0 && height > 0 && (sourceSize.width !== width || sourceSize.height !== height))
            sourceSize = Qt.size(width, height)
    }
    // Qt 6.4 describes Qt.callLater to qmllint as a property, not a method: hence the disables.
    onWidthChanged: Qt.callLater(fitSourceSize) // qmllint disable type
    onHeightChanged: Qt.callLater(fitSourceSize) // qmllint disable type

    layer.enabled: image.color.a > 0
    layer.effect: ColorOverlay {
        color: image.color
        cached: true
    }
}
