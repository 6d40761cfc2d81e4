import QtQuick
import QtTest
import Controller 1.0
import SettingsEntities 1.0

TestCase {
    name: "ShellControllers"
    when: windowShown

    SignalSpy { id: navigateSpy; target: Api.navigation; signalName: "navigateTo" }
    SignalSpy { id: keyPhraseSpy; target: Api.encryption; signalName: "startApplyEncryptionFlow" }

    function test_navigation_targets() {
        navigateSpy.clear()
        keyPhraseSpy.clear()
        Api.navigation.tryToNavigate("enterKeyPhrase")
        compare(keyPhraseSpy.count, 1)
        compare(navigateSpy.count, 0, "the key-phrase flow is not a place")
        Api.navigation.navigateHome()
        Api.navigation.tryToNavigate("passwords")
        compare(navigateSpy.count, 2)
        compare(navigateSpy.signalArguments[0][0], "home")
        compare(navigateSpy.signalArguments[1][0], "passwords")
    }

    // The 20 s are the timer's; the test drives the timer instead of waiting for it.
    function test_notice_hides_20_seconds_after_the_latest_message() {
        const notices = Api.notification
        notices.showMsg("first")
        verify(notices.notificationVisible)
        compare(notices.hideTimer.interval, 20000)
        verify(notices.hideTimer.running)
        notices.hideTimer.stop()
        notices.showMsg("second")
        verify(notices.hideTimer.running, "a new notice starts the 20 s again")
        compare(notices.notificationText, "second")
        notices.hideTimer.triggered()
        verify(!notices.notificationVisible)
        notices.showTryLaterMsg()
        compare(notices.notificationText, "Something went wrong,\nplease try again later")
        notices.hideCurrentMessage()
        verify(!notices.notificationVisible)
        verify(!notices.hideTimer.running)
    }

    function test_unknown_notice_type_shows_nothing() {
        Api.notification.hideCurrentMessage()
        Api.notification.showMessageWithType("somethingElse", "x")
        verify(!Api.notification.notificationVisible)
    }

    Component {
        id: dialogComponent
        SettingsDialog {
            width: 200
            height: 100
        }
    }

    DialogOpener {
        id: opener
        dialog: dialogComponent
    }

    Item {
        id: host
        width: 400
        height: 300
    }

    function test_opener_destroys_its_dialog_once_closed() {
        const dialog = opener.open(host, { "title": "A dialog" })
        verify(dialog)
        tryVerify(() => dialog.opened, 20000)
        compare(opener.lastDialog, dialog)
        let destroyed = false
        dialog.Component.destruction.connect(() => destroyed = true)
        dialog.close()
        tryVerify(() => destroyed)
    }

    function test_settings_dialogs_close_on_navigation_signals_data() {
        return [
            { tag: "all dialogs", profileRelated: false, signalName: "closeAllDialogs", closes: true },
            { tag: "profile dialogs, plain dialog", profileRelated: false, signalName: "closeProfileRelatedDialogs", closes: false },
            { tag: "profile dialogs, profile dialog", profileRelated: true, signalName: "closeProfileRelatedDialogs", closes: true },
        ]
    }

    function test_settings_dialogs_close_on_navigation_signals(data) {
        const dialog = dialogComponent.createObject(host, { "profileRelated": data.profileRelated })
        dialog.open()
        tryVerify(() => dialog.opened, 20000)
        Api.navigation[data.signalName]()
        tryVerify(() => dialog.visible === !data.closes)
        dialog.destroy()
    }
}
