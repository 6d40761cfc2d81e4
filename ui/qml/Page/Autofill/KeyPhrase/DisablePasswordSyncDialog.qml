import QtQuick
import QtQuick.Templates as T
import Atom 1.0
import DesignSystem 1.0
import SettingsEntities 1.0

// Offered when the user gives up entering the key phrase: password sync can only go off.
SettingsDialog {
    id: dialog

    objectName: "disablePasswordSyncDialog"
    title: "Disable passwords sync"
    profileRelated: true
    closePolicy: T.Popup.NoAutoClose

    DSText {
        width: parent ? parent.width : implicitWidth
        text: qtApp.i18n("label_Are_you_sure_you_want_encryption")
        color: Theme.color.base700
    }

    footerItems: [
        OutlineButton {
            objectName: "disablePasswordSyncBackButton"
            text: qtApp.i18n("back")
            onClicked: dialog.reject()
        },
        FillButton {
            objectName: "disablePasswordSyncButton"
            text: qtApp.i18n("disable")
            colorMode: FillButton.BaseColor.Red
            onClicked: dialog.accept()
        }
    ]
}
