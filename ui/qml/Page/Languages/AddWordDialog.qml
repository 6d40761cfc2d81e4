import QtQuick
import ApiEntities 1.0
import Atom 1.0
import SettingsEntities 1.0

// Adds one word to the spell checker's dictionary.
SettingsDialog {
    id: dialog

    property LanguagesApi api: null

    objectName: "addWordDialog"
    title: qtApp.i18n("label_Add_custom_world_settings_languages")

    DSTextInput {
        id: wordField
        objectName: "newWordField"
        width: parent ? parent.width : implicitWidth
        hint: "New word"
    }

    footerItems: [
        FillButton {
            objectName: "addWordOkButton"
            text: qtApp.i18n("add")
            enabled: wordField.text !== ""
            onClicked: {
                if (dialog.api)
                    dialog.api.addSpellcheckWord(wordField.text)
                dialog.accept()
            }
        },
        OutlineButton {
            objectName: "addWordCancelButton"
            text: qtApp.i18n("cancel")
            onClicked: dialog.reject()
        }
    ]
}
