import QtQuick
import DesignSystem 1.0

// The filled button of a main action.
BaseButton {
    id: control

    enum BaseColor { Red, Blue, Pink }

    property int colorMode: FillButton.BaseColor.Blue
    readonly property color accentColor: colorMode === FillButton.BaseColor.Red ? Theme.color.red900
                                       : colorMode === FillButton.BaseColor.Pink ? Theme.color.pink900
                                       : Theme.color.blue900
    readonly property color hoverColor: colorMode === FillButton.BaseColor.Red || colorMode === FillButton.BaseColor.Pink
                                        ? Theme.color.alpha(accentColor, 0.8) : Theme.color.blue500

    radius: 8
    textColor: enabled ? Theme.color.base000 : Theme.color.base300
    backgroundColor: !enabled ? Theme.color.base100 : hovered ? hoverColor : accentColor
    focusBorderColor: hoverColor
}
