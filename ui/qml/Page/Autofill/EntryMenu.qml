import QtQuick
import Atom 1.0
import Page.Passwords 1.0

// Edit or remove one address or card. The menu acts on the entry it was opened for and forgets it
// once it closes.
DSMenu {
    id: menu

    property var entry: null

    signal editChosen(var entry)
    signal removeChosen(var entry)

    function openFor(chosen, button) {
        entry = chosen
        popupRT(button)
    }

    // A long list builds only the rows it shows: a row scrolled far enough away while its menu is
    // open is unmade, and the menu that stood at its button closes.
    function closeAt(button) {
        if (opened && parent === button)
            close()
    }

    onClosed: entry = null

    MenuEntry {
        objectName: "editItem"
        text: qtApp.i18n("edit")
        onTriggered: menu.editChosen(menu.entry)
    }
    MenuEntry {
        objectName: "removeItem"
        text: qtApp.i18n("remove")
        onTriggered: menu.removeChosen(menu.entry)
    }
}
