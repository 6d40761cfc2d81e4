import QtQuick

// A list as tall as its content that stops at its ends.
ListView {
    implicitHeight: contentHeight
    boundsBehavior: Flickable.StopAtBounds
    boundsMovement: Flickable.StopAtBounds
}
