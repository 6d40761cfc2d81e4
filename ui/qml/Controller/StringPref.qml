import QtQml

BasePref {
    id: pref

    property string currentValue: ""

    valueTypeName: "string"
    currentValueWrapper: currentValue
    onValueAccepted: value => pref.currentValue = value
}
