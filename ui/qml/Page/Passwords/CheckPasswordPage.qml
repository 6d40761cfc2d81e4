import QtQuick
import Atom 1.0
import DesignSystem 1.0
import Molecule 1.0

// The password check as it will look; nothing shows it yet and it asks the host for nothing.
SettingsGroup {
    id: group

    objectName: "checkPasswordPage"
    title: "Check passwords"
    bottomPadding: 20
    headerPostfix: DSRoundButton {
        icon.source: Theme.icon.question
        icon.color: Theme.color.base500
    }

    SettingsDelegate {
        text: "<b>Checked passwords</b> • Just now"
        textFormat: Text.RichText
        description: "1 weak password"
        prefix: TintImage {
            width: 20
            height: 20
            source: Theme.icon.info
            color: Theme.icon.defaultFill
        }
        postfix: OutlineButton {
            text: "Check again"
        }
    }

    Column {
        width: parent ? parent.width : implicitWidth
        leftPadding: 20
        rightPadding: 20
        spacing: 8

        DSText {
            width: parent.width - 40
            text: "Kurno will notify you when you sign in with a compromised password"
        }
        DSText {
            width: parent.width - 40
            text: "Weak passwords"
            font: Theme.font.bodyStrong
            color: Theme.color.base700
        }
        DSText {
            width: parent.width - 40
            text: "Weak passwords are easy to guess. Make sure you're creating strong passwords. See more security tips."
            color: Theme.color.base700
        }
    }
}
