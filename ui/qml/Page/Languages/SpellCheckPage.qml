import QtQuick
import ApiEntities 1.0
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0
import Molecule 1.0

// The words the user added to the spell checker's dictionary.
SettingsGroup {
    id: page

    property LanguagesApi api: null
    readonly property var words: api ? api.spellcheckWords : []

    objectName: "spellCheckPage"
    title: qtApp.i18n("editDictionaryPageTitle")

    Component.onCompleted: {
        if (api)
            api.updateSpellcheckWords()
    }

    DialogOpener {
        id: addWordDialog
        dialog: Component {
            AddWordDialog {}
        }
    }

    SettingsDelegate {
        objectName: "customDictionaryWordsRow"
        text: qtApp.i18n("customDictionaryWords")
        postfix: OutlineButton {
            objectName: "addWordButton"
            text: qtApp.i18n("add")
            onClicked: addWordDialog.open(page, { "api": page.api })
        }
    }

    // One line per word: a dictionary may hold thousands.
    PageListView {
        objectName: "spellcheckWordList"
        width: parent ? parent.width : 0
        model: page.words

        Item {
            id: line

            required property string modelData
            required property int index

            width: parent ? parent.width : 0
            height: 40

            DSText {
                objectName: "spellcheckWord" + line.index
                x: 20
                width: parent.width - 20 - removeButton.width - 20 - 8
                anchors.verticalCenter: parent.verticalCenter
                // The word is the user's text and is shown as typed.
                text: line.modelData
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }

            DSRoundButton {
                id: removeButton
                objectName: "removeWordButton" + line.index
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                icon.source: Theme.icon.close
                icon.width: 16
                icon.height: 16
                icon.color: Theme.color.base400
                onClicked: page.api.removeSpellcheckWord(line.modelData)
            }
        }
    }

    Item {
        width: 1
        height: 8
    }

    Subtext {
        objectName: "noCustomWords"
        visible: page.words.length === 0
        text: qtApp.i18n("noCustomDictionaryWordsFound")
    }
}
