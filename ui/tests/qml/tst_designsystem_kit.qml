import QtQuick
import QtQuick.Controls
import QtTest
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0
import Molecule 1.0

// Every control of the kit, created in a shown window under both themes, without a single QML
// warning.
TestCase {
    id: testCase
    name: "DesignSystemKit"
    when: windowShown
    // A test case is hidden by default; the controls need a shown parent to take focus and input.
    visible: true
    width: 800
    height: 600

    readonly property var kitFiles: [
        "Atom/Avatar", "Atom/BaseButton", "Atom/CodeInput", "Atom/ControlItemBox",
        "Atom/DSBaseTextInput", "Atom/DSCheckBox", "Atom/DSComboBox", "Atom/DSDialog", "Atom/DSItemDelegate",
        "Atom/DSListView", "Atom/DSMenu", "Atom/DSRoundButton", "Atom/DSSwitch", "Atom/DSTableView",
        "Atom/DSTableViewRowDelegate", "Atom/DSText", "Atom/DSTextEdit", "Atom/DSTextInput",
        "Atom/FillButton", "Atom/FlickableColumn", "Atom/Header", "Atom/HorizontalLine", "Atom/ItemBox",
        "Atom/LargeIconButton", "Atom/OutlineButton", "Atom/SearchBar", "Atom/TextButton", "Atom/TextDivider",
        "Atom/Throbber", "Atom/TintImage", "Atom/WordTag",
        "Molecule/IconDelegate", "Molecule/Notification", "Molecule/RadioButtonDelegate", "Molecule/ServerItem",
        "Molecule/SettingsDelegate", "Molecule/SettingsGroup", "Molecule/SettingsGroupHeaderWithSearch",
        "Molecule/SettingsMenu", "Molecule/Subtext", "Molecule/TableText",
    ]

    function setTheme(name) {
        hostFake.exec(JSON.stringify({ "receiver": "common", "data": { "func_name": "setUiTheme", "args": [name] } }))
    }

    function init() {
        failOnWarning(/.*/)
    }

    function cleanup() {
        setTheme("light")
    }

    function test_every_control_loads_without_warnings_data() {
        return kitFiles.map(file => ({ tag: file, file: file }))
    }

    function test_every_control_loads_without_warnings(data) {
        const component = Qt.createComponent("qrc:/qml/" + data.file + ".qml")
        compare(component.status, Component.Ready, component.errorString())
        const control = createTemporaryObject(component, testCase)
        verify(control !== null)
        setTheme("dark")
        wait(0)
        setTheme("light")
        wait(0)
    }

    Component {
        id: pref
        BoolPref {}
    }

    function test_pref_switch_loads_without_warnings() {
        const component = Qt.createComponent("qrc:/qml/Atom/BoolPrefSwitch.qml")
        const control = createTemporaryObject(component, testCase, { pref: createTemporaryObject(pref, testCase) })
        verify(control !== null)
    }

    function test_helper_components_load_without_warnings() {
        const holder = createTemporaryObject(helpers, testCase)
        verify(holder !== null)
        wait(600)
    }

    Component {
        id: helpers
        Item {
            width: 200
            height: 100
            Theme.Border { width: 50; height: 50 }
            Theme.Frame {}
            Theme.Fps {}
            FieldCursor {}
            FieldTitle { text: "title" }
            FieldError { text: "error" }
            FieldHint { text: "hint" }
            SettingsDelegate.Nav {}
            SettingsDelegate.OutLink {}
            DSTableViewHeaderDelegate { text: "a"; width: 10 }
        }
    }
}
