import QtQml

BasePref {
    id: pref

    property int currentValue: 0

    valueTypeName: "number"
    currentValueWrapper: currentValue
    onValueAccepted: value => pref.currentValue = value
}
