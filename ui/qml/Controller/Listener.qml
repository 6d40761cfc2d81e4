import QtQml

// Calls eventCallback with the arguments of every host event named eventName, while it exists.
QtObject {
    id: listener

    required property string eventName
    required property var eventCallback
    property int listenerUid: -1

    Component.onCompleted: listenerUid = SettingsApi.listenTo(eventName, (...args) => listener.eventCallback(...args)).uid
    Component.onDestruction: SettingsApi.stopListenTo(eventName, listenerUid)
}
