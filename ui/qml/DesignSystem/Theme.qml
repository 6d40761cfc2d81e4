pragma Singleton
import QtQuick

// The one source of colours, fonts and icon addresses. Every control binds to Theme.color, so a
// theme change from the host repaints the whole window without reloading anything.
QtObject {
    id: theme

    readonly property string name: qtApp.themeName
    readonly property bool isLightTheme: name === "light"

    component ColorTokens: QtObject {
        property color blue900
        property color blue500
        property color blue100
        property color orange900
        property color yellow900
        property color green900
        property color red900
        property color pink900
        property color base000
        property color base050
        property color base100
        property color base200
        property color base300
        property color base400
        property color base500
        property color base600
        property color base700
        property color base800
        property color base900
        property color mask

        function alpha(color, alpha) {
            const c = Qt.color(color)
            return Qt.rgba(c.r, c.g, c.b, alpha)
        }

        // The opaque colour that the overlay at the given alpha leaves on the back colour.
        function bakeAlpha(back, overlay, alpha) {
            const b = Qt.color(back)
            const o = Qt.color(overlay)
            const mix = (ob, bb) => alpha * ob + (1 - alpha) * bb
            return Qt.rgba(mix(o.r, b.r), mix(o.g, b.g), mix(o.b, b.b), 1.0)
        }
    }

    readonly property ColorTokens lightColor: ColorTokens {
        blue900: "#3982F7"
        blue500: "#7DCAFA"
        blue100: "#D9F4FE"
        orange900: "#FFAD4D"
        yellow900: "#FFDA47"
        green900: "#75DD50"
        red900: "#FF6060"
        pink900: "#FF52AF"
        base000: "#FFFFFF"
        base050: "#F8F8F9"
        base100: "#F1F1F3"
        base200: "#E5E5E9"
        base300: "#CDCDD2"
        base400: "#B3B3BB"
        base500: "#94949E"
        base600: "#757581"
        base700: "#5B5B66"
        base800: "#43434D"
        base900: "#2B2B32"
        mask: "#0A000000"
    }

    readonly property ColorTokens darkColor: ColorTokens {
        blue900: "#72A8E9"
        blue500: "#5A78A6"
        blue100: "#434A67"
        orange900: "#FFAD4D"
        yellow900: "#FFDA47"
        green900: "#75DD50"
        red900: "#FF6060"
        pink900: "#FF52AF"
        base000: "#43434D"
        base050: "#373740"
        base100: "#2B2B32"
        base200: "#37373F"
        base300: "#5B5B66"
        base400: "#757581"
        base500: "#94949E"
        base600: "#B3B3BB"
        base700: "#CDCDD2"
        base800: "#E5E5E9"
        base900: "#FFFFFF"
        mask: "#14000000"
    }

    readonly property ColorTokens color: ColorTokens {
        blue900: theme.isLightTheme ? theme.lightColor.blue900 : theme.darkColor.blue900
        blue500: theme.isLightTheme ? theme.lightColor.blue500 : theme.darkColor.blue500
        blue100: theme.isLightTheme ? theme.lightColor.blue100 : theme.darkColor.blue100
        orange900: theme.isLightTheme ? theme.lightColor.orange900 : theme.darkColor.orange900
        yellow900: theme.isLightTheme ? theme.lightColor.yellow900 : theme.darkColor.yellow900
        green900: theme.isLightTheme ? theme.lightColor.green900 : theme.darkColor.green900
        red900: theme.isLightTheme ? theme.lightColor.red900 : theme.darkColor.red900
        pink900: theme.isLightTheme ? theme.lightColor.pink900 : theme.darkColor.pink900
        base000: theme.isLightTheme ? theme.lightColor.base000 : theme.darkColor.base000
        base050: theme.isLightTheme ? theme.lightColor.base050 : theme.darkColor.base050
        base100: theme.isLightTheme ? theme.lightColor.base100 : theme.darkColor.base100
        base200: theme.isLightTheme ? theme.lightColor.base200 : theme.darkColor.base200
        base300: theme.isLightTheme ? theme.lightColor.base300 : theme.darkColor.base300
        base400: theme.isLightTheme ? theme.lightColor.base400 : theme.darkColor.base400
        base500: theme.isLightTheme ? theme.lightColor.base500 : theme.darkColor.base500
        base600: theme.isLightTheme ? theme.lightColor.base600 : theme.darkColor.base600
        base700: theme.isLightTheme ? theme.lightColor.base700 : theme.darkColor.base700
        base800: theme.isLightTheme ? theme.lightColor.base800 : theme.darkColor.base800
        base900: theme.isLightTheme ? theme.lightColor.base900 : theme.darkColor.base900
        mask: theme.isLightTheme ? theme.lightColor.mask : theme.darkColor.mask
    }

    component FontTokens: QtObject {
        property font caption
        property font body
        property font bodyStrong
        property font bodyLarge
        property font subtitle
        property font title
        property font titleLarge
        property font display

        readonly property string family: "Segoe Ui"
        readonly property var lineHeights: ({ "12": 16, "14": 20, "18": 24, "20": 28, "28": 36, "40": 52, "68": 92 })

        function lineHeight(pixelSize) {
            const height = lineHeights[String(pixelSize)]
            return height === undefined ? 20 : height
        }

        function setWeight(font, weight) {
            return Qt.font({ family: font.family, pixelSize: font.pixelSize, weight: weight })
        }

        function make(weight, pixelSize) {
            return Qt.font({ family: family, pixelSize: pixelSize, weight: weight })
        }

        // Fonts assigned in their declarations came out with wrong weights under Qt 6, so the
        // tokens are filled one event-loop turn after the theme exists.
        function assignTokens() {
            caption = make(400, 12)
            body = make(400, 14)
            bodyStrong = make(600, 14)
            bodyLarge = make(400, 18)
            subtitle = make(600, 20)
            title = make(600, 28)
            titleLarge = make(600, 40)
            display = make(600, 68)
        }
    }

    readonly property FontTokens font: FontTokens {}

    component IconAddresses: QtObject {
        property color defaultFill
        property string commonPrefix: "qrc:/icons/common/"
        property string themePrefix

        readonly property string alert: commonPrefix + "alert.svg"
        readonly property string alertSign: commonPrefix + "alert_sign.svg"
        readonly property string kurno: commonPrefix + "kurno40x40.png"
        readonly property string arrowLeft: commonPrefix + "arrow_left.svg"
        readonly property string check: commonPrefix + "check.svg"
        readonly property string clear: commonPrefix + "clear.svg"
        readonly property string close: commonPrefix + "close.svg"
        readonly property string collapse: commonPrefix + "collapse.svg"
        readonly property string info: commonPrefix + "info.svg"
        readonly property string key: commonPrefix + "key.svg"
        readonly property string menu: commonPrefix + "menu.svg"
        readonly property string money: commonPrefix + "money.svg"
        readonly property string moreVertical: commonPrefix + "more_vertical.svg"
        readonly property string question: commonPrefix + "request.svg"
        readonly property string throbber: commonPrefix + "throbber.svg"
        readonly property string travel: commonPrefix + "travel.svg"

        readonly property string appearance: themePrefix + "appearance.svg"
        readonly property string arrowRight: themePrefix + "arrow_right.svg"
        readonly property string adBlock: themePrefix + "ad_block.svg"
        readonly property string autofill: themePrefix + "auto_fill.svg"
        readonly property string avatar: themePrefix + "avatar.svg"
        readonly property string banner: themePrefix + "banner.svg"
        readonly property string checked: themePrefix + "checked.svg"
        readonly property string defaultBrowser: themePrefix + "default_browser.svg"
        readonly property string downloads: themePrefix + "downloads.svg"
        readonly property string eyeClosed: themePrefix + "eye_closed.svg"
        readonly property string eyeOpen: themePrefix + "eye_open.svg"
        readonly property string global: themePrefix + "global.svg"
        readonly property string languages: themePrefix + "languages.svg"
        readonly property string system: themePrefix + "system.svg"
        readonly property string outLink: themePrefix + "out_link.svg"
        readonly property string privacy: themePrefix + "privacy.svg"
        readonly property string profile: themePrefix + "profile.svg"
        readonly property string safetyCheck: themePrefix + "safety_check.svg"
        readonly property string search: themePrefix + "search.svg"
        readonly property string settingsSearch: themePrefix + "settings_search.svg"
        readonly property string startup: themePrefix + "startup.svg"
        readonly property string unchecked: themePrefix + "unchecked.svg"
        readonly property string vpn: themePrefix + "vpn.svg"
    }

    readonly property IconAddresses icon: IconAddresses {
        defaultFill: theme.color.base700
        // Only two folders exist; any name but "light" takes the dark one, as the palette does.
        themePrefix: "qrc:/icons/%1/".arg(theme.isLightTheme ? "light" : "dark")
    }

    // A framed box.
    component Border: Rectangle {
        color: "transparent"
        radius: 8
        border.width: 1
        border.color: Theme.color.base100
    }

    // Developer aid: outlines its parent and labels it with its size.
    component Frame: Rectangle {
        id: frame
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: "coral"

        Text {
            readonly property bool fitsInside: implicitHeight + 2 <= frame.height && implicitWidth + 2 <= frame.width
            anchors.horizontalCenter: parent.horizontalCenter
            y: fitsInside ? frame.height - height - 1 : frame.height + 1
            text: Math.ceil(frame.width) + "x" + Math.ceil(frame.height)
            color: "coral"
            font.pixelSize: 10
        }
    }

    // Developer aid: a turning picture and the frame rate it achieves.
    component Fps: Rectangle {
        id: fps
        property int ticks: 0
        property double since: Date.now()
        property int value: 0
        color: "black"
        implicitWidth: row.implicitWidth + 8
        implicitHeight: row.implicitHeight + 8

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 4
            Image {
                width: 36
                height: 36
                sourceSize.width: 36
                sourceSize.height: 36
                source: Theme.icon.alertSign
                onRotationChanged: fps.ticks += 1
                RotationAnimation on rotation {
                    from: 0
                    to: 360
                    duration: 1000
                    loops: Animation.Infinite
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "fps: " + fps.value
                color: "white"
                font.pixelSize: 14
            }
        }

        Timer {
            interval: 500
            running: true
            repeat: true
            onTriggered: {
                const now = Date.now()
                const elapsed = Math.max(now - fps.since, 1)
                fps.value = Math.ceil(fps.ticks / elapsed * 1000)
                fps.ticks = 0
                fps.since = now
            }
        }
    }

    Component.onCompleted: {
        if (qtApp.builtWithQt6)
            Qt.callLater(theme.font.assignTokens)
        else
            theme.font.assignTokens()
    }
}
