import QtQuick
import AppContainer 1.0
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0
import Molecule 1.0

// The browser's version and build, its sources and its help.
Column {
    id: page

    component OutLinkIcon: TintImage {
        width: 18
        height: 18
        source: Theme.icon.outLink
    }

    readonly property string buildTypeText: buildTypeName(qtApp.buildType)

    function buildTypeName(buildType) {
        switch (buildType) {
        case BuildType.RELEASE:
            return ""
        case BuildType.DEBUG:
            return "(Debug)"
        case BuildType.CHECKED:
            return "(Checked)"
        default:
            return "(Unknown build type)"
        }
    }

    objectName: "aboutPage"
    width: parent ? parent.width : 0
    spacing: 24

    SettingsGroup {
        objectName: "aboutCard"
        width: page.width
        title: qtApp.i18n("aboutPageTitle")

        SettingsDelegate {
            objectName: "versionRow"
            text: "Kurno"
            // The version is the host's text: shown as sent.
            description: "Version %1 %2".arg(qtApp.versionName).arg(page.buildTypeText)
            prefix: Image {
                width: 40
                height: 40
                source: Theme.icon.kurno
                fillMode: Image.PreserveAspectFit
            }
        }

        SettingsDelegate {
            objectName: "openSourceRow"
            text: qtApp.i18n("link_Open_source_addittional_settings_about")
            postfix: OutLinkIcon {}
            onClicked: SettingsApi.button.openSource()
        }

        SettingsDelegate {
            objectName: "getHelpRow"
            text: qtApp.i18n("aboutGetHelpUsingChrome")
            postfix: OutLinkIcon {}
            onClicked: SettingsApi.button.getHelpWithKurno()
        }
    }
}
