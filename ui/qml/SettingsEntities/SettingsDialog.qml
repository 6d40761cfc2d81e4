import QtQuick
import QtQuick.Templates as T
import Atom 1.0
import Controller 1.0

// Every dialog of the settings pages: closes when the window hides, and, for dialogs about the
// account or the key phrase, when the profile signs out. However it closes, it gives the keys back
// to what held them as it opened, the control that opened it, while that is still shown and
// usable; Qt would hand them to the pop-up below it, the section menu, or to the window.
DSDialog {
    id: dialog

    property bool profileRelated: false
    // What held the keys as the dialog opened.
    property Item keysBefore: null

    // True when the item lies in a pop-up as high as this dialog or higher: another dialog, or the
    // lock layer, took the keys and keeps them.
    function heldAbove(item) {
        for (let it = item; it; it = it.parent) {
            if (it.parent === T.Overlay.overlay)
                return it.z >= dialog.z
        }
        return false
    }

    function giveKeysBack() {
        const item = dialog.keysBefore
        dialog.keysBefore = null
        if (!item || !item.visible || !item.enabled || !item.Window.window || !item.Window.window.visible)
            return
        if (!dialog.heldAbove(item.Window.activeFocusItem))
            item.forceActiveFocus(Qt.PopupFocusReason)
    }

    onAboutToShow: dialog.keysBefore = dialog.parent ? dialog.parent.Window.activeFocusItem : null
    onClosed: dialog.giveKeysBack()

    Connections {
        target: Api.navigation
        function onCloseAllDialogs() {
            dialog.close()
        }
        function onCloseProfileRelatedDialogs() {
            if (dialog.profileRelated)
                dialog.close()
        }
    }
}
