import QtQuick
import Atom 1.0
import Controller 1.0

// Every dialog of the settings pages: closes when the window hides, and, for dialogs about the
// account or the key phrase, when the profile signs out.
DSDialog {
    id: dialog

    property bool profileRelated: false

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
