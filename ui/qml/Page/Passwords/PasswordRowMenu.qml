import QtQuick
import Atom 1.0

// The menu of one saved password. It acts on the entry it was opened for and forgets it once it
// closes.
DSMenu {
    id: menu

    property var entry: null

    signal copyUsernameChosen(var entry)
    signal copyPasswordChosen(var entry)
    signal editChosen(var entry)
    signal removeChosen(var entry)

    function openFor(chosen, button) {
        entry = chosen
        popupRT(button)
    }

    objectName: "passwordRowMenu"
    onClosed: entry = null

    MenuEntry {
        objectName: "copyUsernameItem"
        text: qtApp.i18n("copyUsername")
        onTriggered: menu.copyUsernameChosen(menu.entry)
    }
    MenuEntry {
        objectName: "copyPasswordItem"
        text: qtApp.i18n("copyPassword")
        onTriggered: menu.copyPasswordChosen(menu.entry)
    }
    MenuEntry {
        objectName: "editPasswordItem"
        text: qtApp.i18n("editPassword")
        onTriggered: menu.editChosen(menu.entry)
    }
    MenuEntry {
        objectName: "removePasswordItem"
        text: qtApp.i18n("remove")
        onTriggered: menu.removeChosen(menu.entry)
    }
}
