import QtQuick
import QtQuick.Window
import Controller 1.0
import CppComponents 1.0

// The settings window shell: header, menu column and page area that the settings pages fill.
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
    property bool lockedMode: false
    readonly property bool darkTheme: qtApp.themeName === "dark"
    readonly property color pageColor: darkTheme ? "#1b1d22" : "#f3f4f6"
    readonly property color headerColor: "#0c2340"
    readonly property color headerTextColor: "#ffffff"

    function showSettings() {
        const minimised = window.visibility === Window.Minimized
        if (!window.visible) {
            const parentWindow = window.transientParent
            if (parentWindow) {
                window.x = parentWindow.x + parentWindow.width / 2 - window.width / 2
                window.y = parentWindow.y + parentWindow.height / 2 - window.height / 2
            } else {
                window.x = 100
                window.y = 100
            }
        }
        if (!window.visible || minimised)
            window.showNormal()
        window.requestActivate()
    }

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
        function onShowSettings() { window.showSettings() }
        function onCloseSettings() { window.close() }
    }

    Connections {
        target: qtApp
        function onThemeNameChanged() { qtApp.applyNativeTheme(window) }
    }

    Rectangle {
        id: page
        objectName: "settingsPage"
        anchors.fill: parent
        color: window.pageColor
    }

    Rectangle {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        color: window.headerColor

        Text {
            anchors { left: parent.left; leftMargin: 28; verticalCenter: parent.verticalCenter }
            text: qtApp.i18n("settings")
            color: window.headerTextColor
            font.pixelSize: 20
        }
    }

    MouseEventCatcher {
        target: window
        // The passcode controller turns these into activity notices for the host.
        onMouseMoved: {}
    }
}
