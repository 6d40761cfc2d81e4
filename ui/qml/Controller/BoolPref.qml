import QtQml

BasePref {
    id: pref

    property bool currentValue: false

    valueTypeName: "boolean"
    currentValueWrapper: currentValue
    onValueAccepted: value => pref.currentValue = value

    function toggle() {
        set(!currentValue)
    }
}
