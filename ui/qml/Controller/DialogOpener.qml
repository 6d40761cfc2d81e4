import QtQuick

// Creates a dialog from its component when asked and destroys it once it has closed, so a page's
// dialogs cost nothing while they are not shown.
QtObject {
    id: opener

    required property Component dialog
    property var lastDialog: null

    function create(parent, properties) {
        const created = opener.dialog.createObject(parent, properties || {})
        if (!created) {
            console.warn("DialogOpener: the dialog could not be created")
            return null
        }
        created.parent = parent
        const onClosed = function() {
            created.closed.disconnect(onClosed)
            created.destroy()
        }
        created.closed.connect(onClosed)
        opener.lastDialog = created
        return created
    }

    function open(parent, properties) {
        const created = create(parent, properties)
        if (created)
            created.open()
        return created
    }

    function openPopup(parent, properties) {
        const created = create(parent, properties)
        if (created)
            created.popupRT(parent)
        return created
    }

    // The page goes (the host took the window to another page) with its dialog open: the dialog is
    // closed first, as the user closes it, and destroyed once closed. Left open, it would be closed
    // only as Qt destroys it with the page, when its script properties are gone and the handler that
    // destroys it fails.
    Component.onDestruction: {
        if (opener.lastDialog && opener.lastDialog.visible)
            opener.lastDialog.close()
    }
}
