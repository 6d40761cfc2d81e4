import QtQuick

// The settings window's transient notice: shown by showMsg, hidden 20 s after the latest one.
Item {
    id: notification

    property string notificationText: ""
    property bool notificationVisible: false
    readonly property Timer hideTimer: timer

    function showMsg(message) {
        notificationText = message
        notificationVisible = true
        timer.restart()
    }

    function showTryLaterMsg() {
        showMsg("Something went wrong,\nplease try again later")
    }

    function showMessageWithType(messageType, data) {
        if (messageType !== "duplicatePasswordsFound")
            return
        showMsg("To enable password synchronization, remove duplicate URLs and usernames.\n"
                + "Begin the search for duplicates from the domain " + data + ".")
    }

    function hideCurrentMessage() {
        timer.stop()
        notificationVisible = false
    }

    Timer {
        id: timer
        interval: 20000
        repeat: false
        onTriggered: notification.notificationVisible = false
    }
}
