import QtQuick

// The settings window's transient notice: shown by showMsg, hidden 20 s after the latest one.
Item {
    id: notification

    property string notificationText: ""
    property bool notificationVisible: false

    function showMsg(message) {
        notificationText = message
        notificationVisible = true
        hideTimer.restart()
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
        hideTimer.stop()
        notificationVisible = false
    }

    Timer {
        id: hideTimer
        interval: 20000
        repeat: false
        onTriggered: notification.notificationVisible = false
    }
}
