import QtQuick
import QtQuick.Templates as T

// Holds one item and takes its size while it is shown, nothing otherwise. The box never hides
// itself: a hidden box would hide its item, and the item could never report itself shown again.
T.Control {
    id: box

    readonly property bool contentVisible: contentItem !== null && contentItem.visible

    padding: 0
    background: null
    contentItem: null
    implicitWidth: contentVisible ? contentItem.implicitWidth : 0
    implicitHeight: contentVisible ? contentItem.implicitHeight : 0
}
