import QtQuick
import DesignSystem 1.0

// The title above a field; hidden while empty.
DSText {
    visible: text !== ""
    width: parent ? parent.width : implicitWidth
    font: Theme.font.bodyStrong
    color: enabled ? Theme.color.base900 : Theme.color.base400
}
