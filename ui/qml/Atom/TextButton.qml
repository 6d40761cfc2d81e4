import QtQuick
import DesignSystem 1.0

// A button that looks like a link.
BaseButton {
    radius: 0
    leftPadding: 2
    rightPadding: 2
    textColor: !enabled ? Theme.color.base300 : hovered ? Theme.color.blue500 : Theme.color.blue900
    backgroundColor: Theme.color.base000
}
