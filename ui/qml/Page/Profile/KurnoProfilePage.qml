import QtQuick
import Atom 1.0
import Compatibility 1.0
import Controller 1.0
import DesignSystem 1.0
import Molecule 1.0

// The first page of the window: who is signed in, and the account's operations. The account lives
// in the host; this page shows what the host reports and sends it the user's choices.
SettingsGroup {
    id: page

    property EncryptionApi encryptionApi: null
    readonly property bool isLoggedIn: Api.profile.isLoggedIn
    readonly property bool isEmailVerified: Api.profile.isEmailVerified
    readonly property string email: Api.profile.email
    // Set back to false by the window whenever it is shown or hidden.
    property bool verificationEmailSent: false

    readonly property alias importDialog: importLoader.item
    readonly property alias syncDialog: syncLoader.item
    readonly property alias removeDataDialog: removeDataLoader.item
    readonly property alias resetPasswordDialog: resetPasswordLoader.item
    readonly property alias logOutDialog: logOutLoader.item
    readonly property alias deleteProfileDialog: deleteProfileLoader.item
    readonly property alias passwordEncryptionDialog: passwordEncryptionLoader.item

    // A click before its dialog exists does nothing.
    function openDialog(loader) {
        // A click that comes before the background has made the dialog finishes making it now.
        if (!loader.item)
            loader.asynchronous = false
        if (loader.item)
            loader.item.open()
    }

    function enablePasswordSync() {
        page.encryptionApi.getEncryptionStatus(status => page.encryptionStatusAnswered(status))
    }

    // An answer that comes after the dialog was closed from outside (sign-out, window hidden)
    // starts nothing the user can no longer see.
    function encryptionStatusAnswered(status) {
        const dialog = syncLoader.item as SyncDialog
        if (!dialog || !dialog.visible)
            return
        dialog.close()
        switch (status) {
        case "ENABLED":
            console.log("Sync: password sync enabled with encryption. KeyPhrase already known")
            Api.sync.setPasswordsState(true)
            break
        case "DISABLED":
            page.openDialog(passwordEncryptionLoader)
            break
        case "INVALID":
            page.encryptionApi.startApplyEncryptionFlow()
            break
        default:
            console.error("Unprocessed encryption status: " + status)
        }
    }

    function passwordEncryptionAnswered(enabled) {
        if (enabled)
            page.encryptionApi.startEnableEncryptionFlow()
        else
            Api.sync.setPasswordsState(true)
    }

    objectName: "profilePage"
    title: qtApp.i18n("label_You_kurno_profile_addittional_settings_menu_title")

    SettingsDelegate {
        id: bannerRow
        objectName: "profileBannerRow"
        visible: !page.isLoggedIn
        padding: 0
        hoverEnabled: false
        contentItem: Item {
            implicitHeight: banner.paintedHeight > 0 ? banner.paintedHeight : 1

            Image {
                id: banner
                width: parent.width
                fillMode: Image.PreserveAspectFit
                source: Theme.icon.banner
                sourceSize.width: width
                visible: false
            }

            // The card's radius at the top; square at the bottom where the rows go on.
            Item {
                id: bannerMask
                width: banner.width
                height: banner.paintedHeight
                visible: false
                layer.enabled: true

                Rectangle {
                    anchors.fill: parent
                    radius: page.radius
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: parent.height / 2
                }
            }

            OpacityMask {
                width: banner.width
                height: banner.paintedHeight
                source: banner
                maskSource: bannerMask
            }
        }
        background: null
    }

    SettingsDelegate {
        objectName: "profileInvitationRow"
        visible: !page.isLoggedIn
        hoverEnabled: false
        text: qtApp.i18n("label_Sync_and_personalie_Kurno_addittional_settings_profile")
        textFont: Theme.font.subtitle
        description: qtApp.i18n("label_Create_free_Kurno_Profile_addittional_settings_profile")
        postfix: FillButton {
            objectName: "turnOnSyncButton"
            text: qtApp.i18n("IDS_HISTORY_TURN_ON_SYNC_BUTTON")
            onClicked: SettingsApi.button.turnOnSync()
        }
    }

    SettingsDelegate {
        objectName: "profileAccountRow"
        visible: page.isLoggedIn
        text: page.email
        textFont: Theme.font.bodyStrong
        description: page.isEmailVerified ? "" : "Unverified account"
        descriptionFont: Theme.font.caption
        prefix: Avatar {
            objectName: "profileAvatar"
            glyphSource: page.email
        }
    }

    SettingsDelegate {
        objectName: "profileVerificationRow"
        visible: page.isLoggedIn && !page.isEmailVerified
        hoverEnabled: false
        leftPadding: 20
        rightPadding: 20
        topPadding: 16
        bottomPadding: 16
        contentItem: Rectangle {
            implicitHeight: Math.max(notice.y + notice.implicitHeight + 16 + resendButton.implicitHeight + 12, 24 + 24)
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: Theme.color.base200

            TintImage {
                x: 16
                y: 12
                width: 24
                height: 24
                source: Theme.icon.alert
                color: Theme.icon.defaultFill
            }

            DSText {
                id: notice
                x: 16 + 24 + 12
                y: 12
                width: parent.width - x - 16
                text: qtApp.i18n("label_Verify_your_email_addittional_settings_profile")
            }

            TextButton {
                id: resendButton
                objectName: "resendEmailButton"
                anchors.right: parent.right
                anchors.rightMargin: 2
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                visible: !page.verificationEmailSent
                text: qtApp.i18n("link_resend_email_addittional_settings_profile")
                onClicked: {
                    SettingsApi.button.resendEmail()
                    page.verificationEmailSent = true
                }
            }

            DSText {
                objectName: "resendEmailSentMark"
                anchors.right: parent.right
                anchors.rightMargin: 40
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 16
                visible: page.verificationEmailSent
                text: "✓"
                font: Theme.font.subtitle
                color: Theme.color.green900
            }
        }
    }

    SettingsDelegate {
        objectName: "profileImportRow"
        text: qtApp.i18n("IDS_BOOKMARK_MANAGER_MENU_IMPORT")
        postfix: NavArrow {}
        onClicked: page.openDialog(importLoader)
    }

    SettingsDelegate {
        objectName: "profileManageSyncRow"
        visible: page.isLoggedIn
        enabled: page.isEmailVerified
        text: qtApp.i18n("button_Manage_synchronization_addittional_settings_profile")
        postfix: NavArrow {}
        onClicked: page.openDialog(syncLoader)
    }

    SettingsDelegate {
        objectName: "profileRemoveDataRow"
        visible: page.isLoggedIn
        enabled: page.isEmailVerified
        text: qtApp.i18n("button_Remove_data_from_server_addittional_settings_profile")
        postfix: NavArrow {}
        onClicked: page.openDialog(removeDataLoader)
    }

    SettingsDelegate {
        objectName: "profileResetPasswordRow"
        visible: page.isLoggedIn
        enabled: page.isEmailVerified
        text: qtApp.i18n("IDS_RESET_PASSWORD_BUTTON")
        postfix: NavArrow {}
        onClicked: page.openDialog(resetPasswordLoader)
    }

    SettingsDelegate {
        objectName: "profileLogOutRow"
        visible: page.isLoggedIn
        text: qtApp.i18n("button_Log_out_password_addittional_settings_profile")
        postfix: NavArrow {}
        onClicked: page.openDialog(logOutLoader)
    }

    SettingsDelegate {
        id: deleteRow
        objectName: "profileDeleteRow"
        visible: page.isLoggedIn
        text: qtApp.i18n("IDS_PROFILE_CUSTOMIZATION_DELETE_PROFILE_BUTTON_LABEL")
        textColor: deleteRow.enabled ? Theme.color.red900 : Theme.color.base400
        postfix: NavArrow {}
        onClicked: page.openDialog(deleteProfileLoader)
    }

    component NavArrow: TintImage {
        width: 16
        height: 16
        source: Theme.icon.arrowRight
    }

    // Each dialog is made once, in the background, and reused.
    component DialogLoader: Loader {
        asynchronous: true
        visible: false
    }

    DialogLoader {
        id: importLoader
        sourceComponent: BookmarkImportDialog {}
    }
    DialogLoader {
        id: syncLoader
        sourceComponent: SyncDialog {
            onEnablePasswordSync: page.enablePasswordSync()
        }
    }
    DialogLoader {
        id: removeDataLoader
        sourceComponent: RemoveDataDialog {
            email: page.email
        }
    }
    DialogLoader {
        id: resetPasswordLoader
        sourceComponent: ResetPasswordDialog {
            email: page.email
        }
    }
    DialogLoader {
        id: logOutLoader
        sourceComponent: LogOutDialog {}
    }
    DialogLoader {
        id: deleteProfileLoader
        sourceComponent: DeleteProfileDialog {
            email: page.email
        }
    }
    DialogLoader {
        id: passwordEncryptionLoader
        sourceComponent: PasswordEncryptionDialog {
            onAcceptedWithEncryption: enabled => page.passwordEncryptionAnswered(enabled)
        }
    }
}
