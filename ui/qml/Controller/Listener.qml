import QtQml

// Calls eventCallback with the arguments of every host event named eventName, while it exists.
QtObject {
    id: listener

    required property string eventName
    required property var eventCallback
    property int listenerUid: -1

    // Passed on with apply, never as a call with spread arguments (f(...args)): Qt 6.4's engine
    // prepares such a call on a stack slot it has not cleared yet, and a garbage collection at that
    // moment follows the slot's stale pointer to a freed object and crashes.
    Component.onCompleted: listenerUid = SettingsApi.listenTo(eventName, function() {
        return listener.eventCallback.apply(listener, arguments)
    }).uid
    Component.onDestruction: SettingsApi.stopListenTo(eventName, listenerUid)
}
