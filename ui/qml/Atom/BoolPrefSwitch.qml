import QtQuick
import Controller 1.0

// A switch that shows a host preference. A click only asks the host to store the other value;
// the switch moves when the host answers with it.
DSSwitch {
    id: control

    required property BoolPref pref
    property bool additionalEnabled: true

    function toggle() {
        if (!additionalEnabled || !pref)
            return
        pref.toggle()
    }

    objectName: "BoolPrefSwitch"
    // Not checkable: neither a click nor the space key may move the switch by itself.
    checkable: false
    checked: pref ? pref.currentValue : false
    Keys.onSpacePressed: toggle()

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: control.toggle()
    }
}
