import QtQuick
import DesignSystem 1.0

// The framed button of a secondary action.
BaseButton {
    radius: 8
    textColor: enabled ? Theme.color.base900 : Theme.color.base300
    backgroundColor: Theme.color.base000
    borderWidth: 1
    borderColor: hovered && enabled ? Theme.color.base200 : Theme.color.base100
}
