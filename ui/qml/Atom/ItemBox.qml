import QtQuick

// Takes the size of its first child while that child is shown, nothing otherwise.
Item {
    readonly property bool hasChild: children.length > 0
    readonly property bool childVisible: hasChild && children[0].visible

    width: childVisible ? children[0].width : 0
    height: childVisible ? children[0].height : 0
    implicitWidth: childVisible ? children[0].implicitWidth : 0
    implicitHeight: childVisible ? children[0].implicitHeight : 0
}
