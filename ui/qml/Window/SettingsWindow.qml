import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import ApiEntities 1.0
import Atom 1.0
import Controller 1.0
import CppComponents 1.0
import DesignSystem 1.0
import Molecule 1.0
import Page.About 1.0
import Page.AdBlock 1.0
import Page.Autofill 1.0
import Page.Autofill.KeyPhrase 1.0
import Page.BrandBook 1.0
import Page.Downloads 1.0
import Page.Languages 1.0
import Page.Passcode 1.0
import Page.Profile 1.0
import Page.SearchEngine 1.0
import Page.System 1.0
import Page.Vpn 1.0
import SettingsEntities 1.0

// The settings window: header, section menu in a drawer, the page stack with the sections, the
// notice, and the lock layer over everything while the host keeps the browser locked.
Window {
    id: window

    objectName: "settingsWindow"
    title: qtApp.i18n("menu_Additional_settings_settings")
    width: 1200
    height: 600
    minimumWidth: 600
    minimumHeight: 500
    visible: false
    color: "transparent"

    readonly property bool narrowMode: width <= 920
    readonly property bool lockedMode: Api.passcode.isAppAreaLocked || Api.passcode.isProfileAreaLocked
    readonly property alias menu: settingsMenu
    readonly property alias stack: pageStack

    function showSettings() {
        const minimised = window.visibility === Window.Minimized
        if (!window.visible) {
            if (window.transientParent) {
                // Qt's own view of a foreign parent is empty on X11; the container asks the X server.
                const parentFrame = qtApp.transientParentFrame(window)
                window.x = parentFrame.x + parentFrame.width / 2 - window.width / 2
                window.y = parentFrame.y + parentFrame.height / 2 - window.height / 2
            } else {
                window.x = 100
                window.y = 100
            }
        }
        if (!window.visible || minimised)
            window.showNormal()
        window.requestActivate()
        if (Qt.platform.os === "osx")
            window.raise()
    }

    function navigateTo(path) {
        if (!settingsMenu.canNavigateTo(path))
            return
        settingsMenu.navigateTo(path)
        if (path === "passcodeBeenReset") {
            Api.navigation.closeAllDialogs()
            window.openPasscodeResetDialog()
        }
    }

    // The own item of the pop-up (a dialog, a menu, the drawer, the lock layer) that holds the
    // item, or null for the window's own items.
    function popupItemHolding(item) {
        for (let it = item; it; it = it.parent) {
            if (it.parent === T.Overlay.overlay)
                return it
        }
        return null
    }

    // The same for a dialog or menu of the pages only: above the drawer, below the lock layer.
    function pagePopupItemHolding(item) {
        const popupItem = window.popupItemHolding(item)
        return popupItem && popupItem.z > menuDrawer.z && popupItem.z < lockLayer.z ? popupItem : null
    }

    function placeDrawer() {
        if (window.lockedMode || window.narrowMode) {
            menuDrawer.close()
            return
        }
        // Qt gives a drawer the keys as it opens, Escape among them. The menu lies below the pages'
        // dialogs: while one of them holds the keys it opens without them, and gets them when the
        // dialog closes, as Qt hands them to the pop-up below.
        menuDrawer.focus = window.pagePopupItemHolding(window.activeFocusItem) === null
        menuDrawer.open()
        menuDrawer.focus = true
    }

    // A close, by the user or by the host, only hides: Qt would destroy the native window, and each
    // rebuild of the scene for a new one loses the drop shadows' buffers.
    onClosing: close => {
        close.accepted = false
        window.hide()
    }

    onNarrowModeChanged: placeDrawer()
    onLockedModeChanged: placeDrawer()

    onVisibleChanged: {
        if (visible) {
            qtApp.applyNativeTheme(window)
        } else {
            Api.navigation.closeAllDialogs()
            Api.navigation.navigateHome()
        }
    }

    Connections {
        target: Api.navigation
        function onShowSettings() {
            window.showSettings()
        }
        function onCloseSettings() {
            window.close()
        }
        function onNavigateTo(path) {
            window.navigateTo(path)
        }
    }

    Connections {
        target: qtApp
        function onThemeNameChanged() {
            qtApp.applyNativeTheme(window)
        }
    }

    EncryptionFlowController {
        objectName: "encryptionFlow"
        api: Api.encryption
    }

    MouseEventCatcher {
        target: window
        onMouseMoved: Api.passcode.notifyMouseMoved()
    }

    Rectangle {
        id: pageBackground
        objectName: "settingsPage"
        anchors.fill: parent
        color: Theme.color.base050
    }

    Rectangle {
        id: header
        objectName: "settingsHeader"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        color: Theme.color.blue900

        Row {
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
            leftPadding: 28
            rightPadding: 20
            spacing: 16

            DSRoundButton {
                objectName: "menuButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: window.narrowMode
                icon.source: Theme.icon.menu
                icon.color: Theme.color.base000
                onClicked: {
                    if (!menuDrawer.opened)
                        menuDrawer.open()
                }
            }

            DSText {
                objectName: "settingsTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: qtApp.i18n("settings")
                wrapMode: Text.NoWrap
                font: Theme.font.subtitle
                color: Theme.color.base000
            }

            // Kept for the layout the header will have; searching the settings is not offered yet,
            // so the bar is not built.
            Loader {
                visible: false
                active: false
                sourceComponent: Component {
                    SearchBar {
                        width: 680
                        height: 40
                        placeholder: "Search settings"
                    }
                }
            }
        }
    }

    Drawer {
        id: menuDrawer
        objectName: "menuDrawer"
        y: header.height
        width: settingsMenu.width + leftPadding + 16
        height: window.height - header.height
        edge: Qt.LeftEdge
        modal: false
        dim: false
        interactive: window.narrowMode && !window.lockedMode
        closePolicy: window.narrowMode && position === 1 ? Popup.CloseOnPressOutside : Popup.NoAutoClose
        // Dialogs open above the menu.
        z: -1
        topPadding: 40
        leftPadding: 16
        // The right padding lies inside the scroller, where its scroll bar stands clear of the entries.
        rightPadding: 0
        bottomPadding: 0

        background: Rectangle {
            color: Theme.color.base050

            Rectangle {
                anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
                width: 1
                visible: window.narrowMode
                color: Theme.color.base300
            }
        }

        // The window may be lower than the menu: the menu scrolls.
        FlickableColumn {
            objectName: "menuScroller"
            anchors.fill: parent
            clip: true

            SettingsMenu {
                id: settingsMenu
                objectName: "settingsMenu"
                width: 198
                bottomPadding: 16
                onClicked: {
                    pageStack.pop(null)
                    if (window.narrowMode)
                        menuDrawer.close()
                }
            }
        }

        Component.onCompleted: window.placeDrawer()
    }

    Flickable {
        id: content
        objectName: "settingsContent"
        anchors {
            top: header.bottom
            bottom: parent.bottom
            right: parent.right
            left: parent.left
            leftMargin: window.narrowMode ? 0 : menuDrawer.width
        }
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: pane.height

        ScrollBar.vertical: ScrollBar {
            id: contentScrollBar
            objectName: "contentScrollBar"
            policy: content.contentHeight > content.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        Item {
            id: pane
            width: content.width
            height: pageStack.height + 2 * 40
            readonly property real availableWidth: width - 2 * 16

            StackView {
                id: pageStack
                objectName: "pageStack"
                y: 40
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(Math.max(pane.availableWidth, 550), 680)
                height: currentItem ? currentItem.implicitHeight : 0
                pushEnter: null
                pushExit: null
                popEnter: null
                popExit: null
                replaceEnter: null
                replaceExit: null
                onDepthChanged: content.contentY = 0
                initialItem: sections
            }
        }
    }

    TabFocusInView {
        watched: window
        scroller: content
    }

    // A section is made the first time it is selected and then kept: most sessions open few of them.
    component Section: Loader {
        id: section

        required property bool selected
        property string title

        width: sections.width
        visible: selected
        active: false
        onSelectedChanged: {
            if (selected)
                active = true
        }
        Component.onCompleted: {
            if (selected)
                active = true
        }

        sourceComponent: Component {
            SettingsGroup {
                width: sections.width
                stack: pageStack
                title: section.title
            }
        }
    }

    // The sections in menu order; the page of each fills its group as it is built.
    Column {
        id: sections
        objectName: "sections"
        visible: false
        spacing: 52

        Section {
            objectName: "profileSection"
            selected: settingsMenu.profile
            title: qtApp.i18n("label_reusable_kurno_profile_addittional_settings_menu_name")
            sourceComponent: Component {
                KurnoProfilePage {
                    id: profilePage
                    width: sections.width
                    stack: pageStack
                    encryptionApi: Api.encryption

                    Connections {
                        target: window
                        function onVisibleChanged() {
                            profilePage.verificationEmailSent = false
                        }
                    }
                }
            }
        }
        Section {
            id: autofillSection
            objectName: "autofillSection"
            selected: settingsMenu.autofill
            sourceComponent: Component {
                AutofillPage {
                    width: sections.width
                    stack: pageStack
                }
            }

            function openPasswords() {
                const page = autofillSection.item as AutofillPage
                if (page)
                    page.navigateTo("passwords")
            }

            // The host asks for the passwords: once the menu has brought this section to the top
            // of the stack, its page opens the password page.
            Connections {
                target: Api.navigation
                function onNavigateTo(path) {
                    if (path === "passwords")
                        passwordsOpener.start()
                }
            }

            Timer {
                id: passwordsOpener
                interval: 0
                onTriggered: autofillSection.openPasswords()
            }
        }
        Section {
            id: adBlockSection
            objectName: "adBlockSection"
            selected: settingsMenu.adBlock
            title: "AdBlock"
            readonly property AdBlockApi api: AdBlockApi {}
            sourceComponent: Component {
                AdBlockPage {
                    width: sections.width
                    stack: pageStack
                    api: adBlockSection.api
                }
            }
        }
        Section {
            id: passcodeSection
            objectName: "passcodeSection"
            selected: settingsMenu.passcode
            sourceComponent: Component {
                PasscodeSettingsPage {
                    width: sections.width
                    stack: pageStack
                }
            }
        }
        Section {
            id: searchSection
            objectName: "searchSection"
            selected: settingsMenu.search
            title: qtApp.i18n("searchPageTitle")
            readonly property SearchEnginesApi api: SearchEnginesApi {}
            sourceComponent: Component {
                SearchEnginePage {
                    width: sections.width
                    stack: pageStack
                    api: searchSection.api
                }
            }
        }
        Section {
            id: vpnSection
            objectName: "vpnSection"
            selected: settingsMenu.vpn
            title: qtApp.i18n("label_reusable_VPN_settings_profile_addittional_settings_menu_name")
            readonly property VpnApi api: VpnApi {}
            readonly property CommonApi common: CommonApi {}
            sourceComponent: Component {
                VpnPage {
                    width: sections.width
                    stack: pageStack
                    api: vpnSection.api
                    common: vpnSection.common
                }
            }
        }
        Section {
            id: downloadsSection
            objectName: "downloadsSection"
            selected: settingsMenu.downloads
            title: qtApp.i18n("downloadsPageTitle")
            readonly property DownloadsApi api: DownloadsApi {}
            sourceComponent: Component {
                DownloadsPage {
                    width: sections.width
                    stack: pageStack
                    api: downloadsSection.api
                }
            }
        }
        Section {
            objectName: "brandbookSection"
            selected: qtApp.developerBuild && settingsMenu.brandbook
            title: "Brand Book"
            sourceComponent: Component {
                BrandBookPage {
                    width: sections.width
                }
            }
        }
        Section {
            id: languagesSection
            objectName: "languagesSection"
            selected: settingsMenu.languages
            title: qtApp.i18n("languagesPageTitle")
            readonly property LanguagesApi api: LanguagesApi {}
            readonly property CommonApi common: CommonApi {}
            sourceComponent: Component {
                LanguagesPage {
                    width: sections.width
                    stack: pageStack
                    api: languagesSection.api
                    common: languagesSection.common
                }
            }
        }
        Section {
            id: systemSection
            objectName: "systemSection"
            selected: settingsMenu.system
            title: qtApp.i18n("systemPageTitle")
            readonly property SystemApi api: SystemApi {}
            readonly property CommonApi common: CommonApi {}
            sourceComponent: Component {
                SystemPage {
                    width: sections.width
                    stack: pageStack
                    api: systemSection.api
                    common: systemSection.common
                }
            }
        }
        Section {
            objectName: "aboutSection"
            selected: settingsMenu.about
            title: qtApp.i18n("aboutPageTitle")
            sourceComponent: Component {
                AboutKurnoPage {
                    width: sections.width
                }
            }
        }
    }

    // The notice is made when the first one arrives, then kept: most sessions show none, and its
    // shadow would otherwise be built before the window's first frame.
    Loader {
        id: noticeLoader
        objectName: "noticeLoader"
        z: 1
        anchors {
            top: content.top
            topMargin: 16
            right: parent.right
            rightMargin: contentScrollBar.visible && contentScrollBar.policy === ScrollBar.AlwaysOn ? 32 : 16
        }
        active: false
        sourceComponent: Component {
            Notification {
                objectName: "notice"
            }
        }

        function activateOnNotice() {
            if (Api.notification.notificationVisible)
                active = true
        }

        Connections {
            target: Api.notification
            function onNotificationVisibleChanged() {
                noticeLoader.activateOnNotice()
            }
        }
        Component.onCompleted: activateOnNotice()
    }

    // Made when navigation first asks for it, then kept.
    property PasscodeSuccessResetDialog passcodeResetDialog: null

    function openPasscodeResetDialog() {
        if (!window.passcodeResetDialog)
            window.passcodeResetDialog = passcodeResetDialogComponent.createObject(window)
        window.passcodeResetDialog.open()
    }

    Component {
        id: passcodeResetDialogComponent

        PasscodeSuccessResetDialog {
            // Navigation selected the passcode section before opening this, so its page exists.
            onAccepted: {
                const page = passcodeSection.item as PasscodeSettingsPage
                if (page)
                    page.startEnablePasscodeFlow()
            }
        }
    }

    // Above everything and modal: while the host keeps the browser locked, nothing under this layer
    // takes a click, a key or a drag.
    Popup {
        id: lockLayer
        objectName: "lockLayer"
        x: 0
        y: 0
        width: window.width
        height: window.height
        z: 1000
        modal: true
        dim: false
        focus: true
        padding: 0
        closePolicy: Popup.NoAutoClose
        visible: window.lockedMode

        // The keys the lock took from a dialog of the pages (open before the lock, or opened under
        // it), handed back when the host unlocks.
        property Item keysBelow: null

        onAboutToShow: {
            const item = window.activeFocusItem
            lockLayer.keysBelow = window.pagePopupItemHolding(item) ? item : null
        }
        onVisibleChanged: {
            if (visible && Api.passcode.isAppAreaLocked)
                Api.navigation.closeAllDialogs()
            if (visible) {
                lockPage.lock()
            } else {
                lockPage.unlock()
                lockLayer.returnKeys()
            }
        }
        // The layer takes focus as it opens: the code cells take it back.
        onOpened: lockPage.takeFocus()

        // The lock hands them back itself: as the entry dialog closes, Qt leaves the keys to the
        // window's root, and the menu may take them as it reopens.
        function returnKeys() {
            if (lockLayer.keysBelow && lockLayer.keysBelow.visible)
                lockLayer.keysBelow.forceActiveFocus()
            lockLayer.keysBelow = null
        }

        // Focus that moves behind the layer comes back: a modal pop-up does not keep Tab to itself,
        // and a dialog the host opens while the lock shows takes the keys as it opens. The entry
        // dialogs stand above the layer; every other pop-up, the menu's drawer too, lies below.
        function isBehind(item) {
            const popupItem = window.popupItemHolding(item)
            if (popupItem)
                return popupItem.z < lockLayer.z
            for (let it = item; it; it = it.parent) {
                if (it === content || it === header)
                    return true
            }
            return false
        }

        Connections {
            target: window
            enabled: lockLayer.visible
            // Not once the host has unlocked: the keys go back below.
            function onActiveFocusItemChanged() {
                const item = window.activeFocusItem
                if (!window.lockedMode || !lockLayer.isBehind(item))
                    return
                if (window.pagePopupItemHolding(item))
                    lockLayer.keysBelow = item
                lockPage.takeFocus()
            }
        }

        background: null
        contentItem: PasscodeLockerPage {
            id: lockPage
            objectName: "lockPage"
            buttonsVisible: false
            // The entry dialog stands above this layer, which is above every other pop-up.
            popupZ: lockLayer.z + 1
        }
    }
}
