import QtQuick
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0

// The widget kit in each of its states, for developers judging the look of both themes.
Column {
    id: page

    objectName: "brandBookPage"
    spacing: 24

    SettingsGroupWrapper {
        objectName: "buttonsCard"
        title: "Buttons"

        Row {
            spacing: 24
            FillButton { objectName: "fillEnabled"; text: "Enabled" }
            FillButton { objectName: "fillLoading"; text: "Text"; loading: true; onLoadingChanged: loading = true }
            FillButton { objectName: "fillDisabled"; text: "Disabled"; enabled: false }
            DSText { anchors.verticalCenter: parent.verticalCenter; text: "Fill Buttons" }
        }
        Row {
            spacing: 24
            OutlineButton { objectName: "outlineEnabled"; text: "Enabled" }
            OutlineButton { objectName: "outlineLoading"; text: "Text"; loading: true; onLoadingChanged: loading = true }
            OutlineButton { objectName: "outlineDisabled"; text: "Disabled"; enabled: false }
            DSText { anchors.verticalCenter: parent.verticalCenter; text: "Outline Buttons" }
        }
        Row {
            spacing: 24
            TextButton { objectName: "textEnabled"; text: "Enabled" }
            TextButton { objectName: "textLoading"; text: "Text"; loading: true; onLoadingChanged: loading = true }
            TextButton { objectName: "textDisabled"; text: "Disabled"; enabled: false }
            DSText { anchors.verticalCenter: parent.verticalCenter; text: "Text Buttons" }
        }
        Row {
            spacing: 24
            DSRoundButton { objectName: "roundEnabled"; icon.source: Theme.icon.search }
            DSRoundButton { objectName: "roundDisabled"; icon.source: Theme.icon.search; enabled: false }
            DSText { anchors.verticalCenter: parent.verticalCenter; text: "Round Buttons" }
        }
    }

    SettingsGroupWrapper {
        objectName: "barsCard"
        title: "Bars"

        SearchBar { objectName: "emptyBar"; placeholder: "Empty and enabled" }
        SearchBar { objectName: "disabledBar"; placeholder: "Empty and disabled"; enabled: false }
        SearchBar { objectName: "textBar"; placeholder: "Search"; text: "The regular text" }
        SearchBar { objectName: "errorBar"; placeholder: "Search"; text: "Text with an error"; hasError: true }
    }

    SettingsGroupWrapper {
        objectName: "typographyCard"
        title: "Typography"

        Repeater {
            model: [
                { "text": "Display", "font": Theme.font.display },
                { "text": "Title Large", "font": Theme.font.titleLarge },
                { "text": "Title", "font": Theme.font.title },
                { "text": "Subtitle", "font": Theme.font.subtitle },
                { "text": "Body Large", "font": Theme.font.bodyLarge },
                { "text": "Body Strong", "font": Theme.font.bodyStrong },
                { "text": "Body", "font": Theme.font.body },
                { "text": "Caption", "font": Theme.font.caption }
            ]
            delegate: DSText {
                required property var modelData
                objectName: "typography " + modelData.text
                text: modelData.text
                font: modelData.font
            }
        }
    }

    SettingsGroupWrapper {
        objectName: "avatarsCard"
        title: "Avatars"

        Avatar { objectName: "profileAvatar"; glyphSource: Api.profile.email }
    }

    SettingsGroupWrapper {
        objectName: "checkBoxesCard"
        title: "Check boxes"

        DSCheckBox { objectName: "checkedBox"; text: "Checked and enabled"; checked: true }
        DSCheckBox { objectName: "disabledBox"; text: "Unchecked and disabled"; enabled: false }
    }

    SettingsGroupWrapper {
        objectName: "comboBoxesCard"
        title: "Combo Boxes"

        DSComboBox { objectName: "numbersCombo"; model: ["Zero", "One", "Two"]; currentIndex: 1 }
        DSComboBox { objectName: "disabledCombo"; model: ["Disabled", "Try to pick me"]; enabled: false }
        DSComboBox { objectName: "emptyCombo" }
    }

    SettingsGroupWrapper {
        objectName: "switchesCard"
        title: "Switches"

        DSSwitch { objectName: "checkedSwitch"; checked: true }
        DSSwitch { objectName: "disabledSwitch"; enabled: false }
        DSSwitch { objectName: "checkedDisabledSwitch"; checked: true; enabled: false }
    }
}
