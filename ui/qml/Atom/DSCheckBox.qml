import QtQuick
import QtQuick.Templates as T
import Controller 1.0
import DesignSystem 1.0

// A check box on the unstyled template: the platform's style drew a second small box on hover.
// It never writes its preference; the dialog that owns it reads checked when it saves.
T.CheckBox {
    id: control

    property color textColor: Theme.color.base900
    property BoolPref pref: BoolPref {}

    function resetToPref() {
        if (pref)
            checked = pref.currentValue
    }

    spacing: 8
    topPadding: 8
    bottomPadding: 8
    leftPadding: 0
    rightPadding: 0
    font: Theme.font.body
    hoverEnabled: true
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(implicitContentHeight, implicitIndicatorHeight) + topPadding + bottomPadding

    indicator: TintImage {
        x: control.leftPadding
        y: (control.height - height) / 2
        width: 20
        height: 20
        source: control.checked ? Theme.icon.checked : Theme.icon.unchecked
    }

    contentItem: DSText {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: control.textColor
        verticalAlignment: Text.AlignVCenter
    }
}
