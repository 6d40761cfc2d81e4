import QtQuick
import Atom 1.0
import Molecule 1.0

// Enhanced password encryption: shown while signed in with password sync on. The switch only shows
// the host's status; a click anywhere on the row starts the flow that changes it.
SettingsDelegate {
    id: row

    // The encryption controller: isLoggedIn, passwordSyncState, status, checkStatus() and
    // switchEncryption(). Until a controller with them is given, the row stays hidden.
    property var encryptionApi: null
    readonly property bool apiReady: encryptionApi !== null && encryptionApi !== undefined
                                     && encryptionApi.status !== undefined
                                     && typeof encryptionApi.checkStatus === "function"
    readonly property string statusName: apiReady ? String(encryptionApi.status.name) : ""

    visible: apiReady && encryptionApi.isLoggedIn === true && encryptionApi.passwordSyncState === true
    enabled: statusName !== "INVALID"
    text: qtApp.i18n("check_Enhanced_encryption_settings_profile")
    description: "Set key phrase for extra protection"
    // A throbber while the status is not known yet, then the switch.
    postfix: Item {
        implicitWidth: row.statusName === "" ? throbber.width : encryptionSwitch.implicitWidth
        implicitHeight: row.statusName === "" ? throbber.height : encryptionSwitch.implicitHeight

        Throbber {
            id: throbber
            objectName: "encryptionThrobber"
            anchors.centerIn: parent
            visible: row.statusName === ""
        }

        DSSwitch {
            id: encryptionSwitch
            objectName: "encryptionSwitch"
            anchors.centerIn: parent
            visible: row.statusName !== ""
            checkable: false
            checked: row.statusName === "ENABLED"
        }
    }

    MouseArea {
        objectName: "encryptionRowClickArea"
        anchors.fill: parent
        enabled: row.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            if (row.apiReady)
                row.encryptionApi.switchEncryption()
        }
    }

    // Once per row, as soon as it has a controller.
    property bool statusAsked: false

    function askStatus() {
        if (!apiReady || statusAsked)
            return
        statusAsked = true
        encryptionApi.checkStatus()
    }

    onApiReadyChanged: askStatus()
    Component.onCompleted: askStatus()
}
