import QtQuick
import QtTest
import DesignSystem 1.0

TestCase {
    name: "DesignSystemTheme"

    function setTheme(name) {
        hostFake.exec(JSON.stringify({ "receiver": "common", "data": { "func_name": "setUiTheme", "args": [name] } }))
    }

    function cleanup() {
        setTheme("light")
    }

    function test_tokens_follow_the_theme_data() {
        return [
            { tag: "blue900", light: "#3982f7", dark: "#72a8e9" },
            { tag: "blue100", light: "#d9f4fe", dark: "#434a67" },
            { tag: "red900", light: "#ff6060", dark: "#ff6060" },
            { tag: "base000", light: "#ffffff", dark: "#43434d" },
            { tag: "base100", light: "#f1f1f3", dark: "#2b2b32" },
            { tag: "base200", light: "#e5e5e9", dark: "#37373f" },
            { tag: "base900", light: "#2b2b32", dark: "#ffffff" },
            { tag: "mask", light: "#0a000000", dark: "#14000000" },
        ]
    }

    function test_tokens_follow_the_theme(data) {
        compare(Theme.name, "light")
        verify(Theme.isLightTheme)
        compare(String(Theme.color[data.tag]), data.light)
        compare(String(Theme.lightColor[data.tag]), data.light)
        compare(String(Theme.darkColor[data.tag]), data.dark)
        setTheme("dark")
        verify(!Theme.isLightTheme)
        compare(String(Theme.color[data.tag]), data.dark, "a theme change repaints without reloading")
    }

    function test_icons_switch_folder_with_the_theme() {
        compare(Theme.icon.search, "qrc:/icons/light/search.svg")
        compare(Theme.icon.close, "qrc:/icons/common/close.svg")
        compare(Theme.icon.question, "qrc:/icons/common/request.svg")
        setTheme("dark")
        compare(Theme.icon.search, "qrc:/icons/dark/search.svg")
        compare(Theme.icon.close, "qrc:/icons/common/close.svg")
        compare(String(Theme.icon.defaultFill), String(Theme.darkColor.base700))
    }

    function test_helpers() {
        compare(String(Theme.color.bakeAlpha("#ffffff", "#000000", 0.5)), "#808080")
        compare(String(Theme.color.bakeAlpha("#ff0000", "#0000ff", 1.0)), "#0000ff")
        compare(String(Theme.color.bakeAlpha("#ffffff", "#5b5b66", 0.06)), "#f5f5f6")
        const half = Theme.color.alpha("#3982F7", 0.5)
        fuzzyCompare(half.a, 0.5, 0.01)
        compare(Qt.rgba(half.r, half.g, half.b, 1).toString(), "#3982f7")
    }

    function test_line_height_data() {
        return [
            { tag: "12", size: 12, height: 16 }, { tag: "14", size: 14, height: 20 },
            { tag: "18", size: 18, height: 24 }, { tag: "20", size: 20, height: 28 },
            { tag: "28", size: 28, height: 36 }, { tag: "40", size: 40, height: 52 },
            { tag: "68", size: 68, height: 92 }, { tag: "16 is not in the table", size: 16, height: 20 },
            { tag: "0", size: 0, height: 20 },
        ]
    }

    function test_line_height(data) {
        compare(Theme.font.lineHeight(data.size), data.height)
    }

    function test_font_tokens_data() {
        return [
            { tag: "caption", weight: 400, size: 12 }, { tag: "body", weight: 400, size: 14 },
            { tag: "bodyStrong", weight: 600, size: 14 }, { tag: "bodyLarge", weight: 400, size: 18 },
            { tag: "subtitle", weight: 600, size: 20 }, { tag: "title", weight: 600, size: 28 },
            { tag: "titleLarge", weight: 600, size: 40 }, { tag: "display", weight: 600, size: 68 },
        ]
    }

    function test_font_tokens(data) {
        // Filled one event-loop turn after the theme exists.
        tryVerify(() => Theme.font[data.tag].family === "Segoe Ui")
        compare(Theme.font[data.tag].pixelSize, data.size)
        compare(Theme.font[data.tag].weight, data.weight)
        compare(Theme.font[data.tag].family, "Segoe Ui")
    }

    function test_set_weight_keeps_family_and_size_only() {
        const source = Qt.font({ family: "Segoe Ui", pixelSize: 18, weight: 400, italic: true })
        const strong = Theme.font.setWeight(source, 600)
        compare(strong.weight, 600)
        compare(strong.pixelSize, 18)
        compare(strong.family, "Segoe Ui")
        verify(!strong.italic)
    }

    Component {
        id: iconImage
        Image { asynchronous: false }
    }

    function test_every_icon_loads_data() {
        const common = ["alert", "alertSign", "kurno", "arrowLeft", "check", "clear", "close", "collapse", "info", "key", "menu", "money", "moreVertical", "question", "throbber", "travel"]
        const themed = ["appearance", "arrowRight", "adBlock", "autofill", "avatar", "banner", "checked", "defaultBrowser", "downloads", "eyeClosed", "eyeOpen", "global", "languages", "system", "outLink", "privacy", "profile", "safetyCheck", "search", "settingsSearch", "startup", "unchecked", "vpn"]
        let rows = []
        for (const theme of ["light", "dark"]) {
            for (const name of common.concat(themed))
                rows.push({ tag: theme + " " + name, theme: theme, name: name })
        }
        return rows
    }

    function test_every_icon_loads(data) {
        setTheme(data.theme)
        const image = createTemporaryObject(iconImage, null, { source: Theme.icon[data.name] })
        compare(image.status, Image.Ready, Theme.icon[data.name])
        verify(image.implicitWidth > 0)
    }

    function test_flags_and_server_pictures_load_data() {
        return ["de", "us", "ss", "cw", "aq", "P2P", "TOR", "fastest_server", "video_streaming"].map(name => ({ tag: name, name: name }))
    }

    function test_flags_and_server_pictures_load(data) {
        const image = createTemporaryObject(iconImage, null, { source: Theme.icon.commonPrefix + "flags/" + data.name + ".png" })
        compare(image.status, Image.Ready)
    }
}
