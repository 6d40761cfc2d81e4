import QtQuick

// Holds one item and takes its size while it is shown, nothing otherwise. The box never hides
// itself: a hidden box would hide its item, and the item could never report itself shown again.
// It never resizes the item either: an item whose implicit size follows its size (a picture kept
// in proportion) would otherwise feed its new size back into the box's.
Item {
    id: box

    property Item contentItem: null
    readonly property bool contentVisible: contentItem !== null && contentItem.visible

    implicitWidth: contentVisible ? contentItem.width : 0
    implicitHeight: contentVisible ? contentItem.height : 0

    onContentItemChanged: {
        if (contentItem)
            contentItem.parent = box
    }
}
