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
}
