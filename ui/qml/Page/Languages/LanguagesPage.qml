import QtQuick
import ApiEntities 1.0
import Atom 1.0
import DesignSystem 1.0
import Molecule 1.0

// Spell checking, the user's dictionary and, on Windows, the browser's interface language.
SettingsGroup {
    id: page

    component NavArrow: TintImage {
        width: 16
        height: 16
        source: Theme.icon.arrowRight
    }

    // The window makes the API with itself, so its first requests go out then.
    property LanguagesApi api: null
    property CommonApi common: null

    objectName: "languagesPage"
    title: qtApp.i18n("languagesPageTitle")

    SettingsDelegate {
        objectName: "spellCheckRow"
        text: qtApp.i18n("spellCheckTitle")
        postfix: BoolPrefSwitch {
            pref: page.api ? page.api.spellCheck : null
        }
    }

    SettingsDelegate {
        objectName: "manageSpellCheckRow"
        text: qtApp.i18n("manageSpellCheck")
        postfix: NavArrow {}
        onClicked: page.stack.push(spellCheckPage, { "api": page.api, "stack": page.stack })
    }

    Loader {
        width: parent ? parent.width : 0
        active: page.api !== null && page.api.isWindows
        sourceComponent: SettingsDelegate {
            objectName: "interfaceLanguageRow"
            text: qtApp.i18n("label_UI_language_settings")
            postfix: Row {
                spacing: 16

                DSComboBox {
                    id: languageCombo
                    objectName: "interfaceLanguageCombo"
                    model: page.api.languagesNames
                    currentIndex: page.api.currentLanguageIndex
                    onActivated: index => {
                        page.api.setCurrentLanguage(index)
                        languageCombo.currentIndex = Qt.binding(() => page.api.currentLanguageIndex)
                    }
                }

                OutlineButton {
                    objectName: "applyLanguageButton"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: page.api.showRestartButton
                    text: qtApp.i18n("button_Apply_settings")
                    onClicked: {
                        if (page.common)
                            page.common.restartApp()
                    }
                }
            }
        }
    }

    Component {
        id: spellCheckPage
        SpellCheckPage {}
    }
}
