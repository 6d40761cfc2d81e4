import QtQuick
import Atom 1.0
import DesignSystem 1.0
import SettingsEntities 1.0

// Changes the user name and password of one saved entry. It opens only with the plaintext the host
// answered, and hides it again each time it shows.
SettingsDialog {
    id: dialog

    // The table's row: id, site, username and storedIn.
    property var entry: null
    property string password

    // The host finds the entry by id and store; the affiliated domain is a fixed placeholder.
    function changeRecord() {
        return {
            "affiliatedDomains": [{
                "name": "Example site",
                "url": "https://www.example.com",
                "signonRealm": "https://www.example.com/"
            }],
            "username": usernameField.text,
            "password": passwordField.text,
            "id": dialog.entry.id,
            "storedIn": dialog.entry.storedIn,
            "isPasskey": false
        }
    }

    signal saveRequested(var record)

    objectName: "editPasswordDialog"
    profileRelated: true
    title: qtApp.i18n("IDS_PASSWORD_MANAGER_UI_EDIT_PASSWORD")
    onAboutToShow: passwordField.echoMode = TextInput.Password

    Column {
        width: parent ? parent.width : implicitWidth
        spacing: 20

        DSTextInput {
            objectName: "editSiteField"
            width: parent.width
            title: "Site"
            readOnly: true
            text: dialog.entry ? dialog.entry.site : ""
        }

        DSTextInput {
            id: usernameField
            objectName: "editUsernameField"
            width: parent.width
            title: "Username"
            text: dialog.entry ? dialog.entry.username : ""
        }

        DSTextInput {
            id: passwordField
            objectName: "editPasswordField"
            width: parent.width
            title: qtApp.i18n("IDS_PASSWORD_MANAGER_PASSWORD_LABEL")
            echoMode: TextInput.Password
            text: dialog.password
            postfix: DSRoundButton {
                objectName: "editEyeButton"
                padding: 2
                icon.width: 16
                icon.height: 16
                icon.source: passwordField.echoMode === TextInput.Password ? Theme.icon.eyeOpen : Theme.icon.eyeClosed
                onClicked: passwordField.echoMode = passwordField.echoMode === TextInput.Password
                           ? TextInput.Normal : TextInput.Password
            }
        }

        // The site comes from the web: escaped inside the composed text.
        DSText {
            id: notice
            objectName: "editNotice"
            width: parent.width
            textFormat: Text.RichText
            text: TextComponents.escaped("Make sure the password you are saving matches your password for ")
                  + notice.colored(dialog.entry ? dialog.entry.site : "", Theme.color.base700)
        }
    }

    footerItems: [
        FillButton {
            objectName: "editSaveButton"
            text: qtApp.i18n("save")
            enabled: passwordField.text !== ""
            onClicked: {
                dialog.saveRequested(dialog.changeRecord())
                dialog.close()
            }
        },
        OutlineButton {
            objectName: "editCancelButton"
            text: qtApp.i18n("cancel")
            onClicked: dialog.close()
        }
    ]
}
