import QtQuick
import QtQuick.Templates as T
import Atom 1.0
import DesignSystem 1.0
import SettingsEntities 1.0

// Makes the user put the shuffled words back in order: proof that they were written down.
SettingsDialog {
    id: dialog

    property var words: []
    readonly property string wordsString: words.join(" ")
    property bool continueEnabled: false
    property bool errorShown: false
    readonly property alias grid: grid

    signal backClick()
    signal continueClick()

    function openWith(newWords) {
        dialog.words = newWords
        dialog.open()
    }

    function unlockButtons() {
        continueButton.loading = false
        dialog.continueEnabled = true
    }

    function checkOrder() {
        dialog.continueEnabled = false
        if (grid.orderedWords.join(" ") === dialog.wordsString) {
            continueButton.loading = true
            dialog.continueClick()
        } else {
            dialog.errorShown = true
        }
    }

    objectName: "confirmKeyPhraseDialog"
    title: "Confirm key phrase"
    profileRelated: true
    closePolicy: T.Popup.NoAutoClose

    onAboutToShow: {
        dialog.continueEnabled = false
        dialog.errorShown = false
        grid.fill(dialog.words)
    }
    onClosed: grid.clear()

    Column {
        width: parent ? parent.width : implicitWidth
        spacing: 12

        DSText {
            width: parent.width
            text: qtApp.i18n("label_Put_the_words_profile")
            color: Theme.color.base700
        }

        KeyPhraseGrid {
            id: grid
            objectName: "confirmGrid"
            anchors.horizontalCenter: parent.horizontalCenter
            onDragStarted: {
                dialog.continueEnabled = true
                dialog.errorShown = false
            }
            onDragEnded: dialog.continueEnabled = true
            onWordMoved: dialog.errorShown = false
        }

        // Transparent rather than hidden, so the dialog keeps its height.
        DSText {
            objectName: "confirmErrorLine"
            width: parent.width
            text: qtApp.i18n("label_incorrect_sync_profile")
            color: dialog.errorShown ? TextComponents.color.error : "transparent"
        }
    }

    footerItems: [
        OutlineButton {
            objectName: "confirmBackButton"
            text: qtApp.i18n("back")
            enabled: !continueButton.loading
            onClicked: dialog.backClick()
        },
        FillButton {
            id: continueButton
            objectName: "confirmContinueButton"
            text: qtApp.i18n("continue")
            enabled: dialog.continueEnabled
            onClicked: dialog.checkOrder()
        }
    ]
}
