import QtQuick
import ApiEntities 1.0
import Atom 1.0
import Molecule 1.0

// Where downloads go, and whether the browser asks for each one.
SettingsGroup {
    id: page

    // The window makes the API with itself, so its first requests go out then.
    property DownloadsApi api: null

    objectName: "downloadsPage"
    title: qtApp.i18n("downloadsPageTitle")

    SettingsDelegate {
        objectName: "downloadLocationRow"
        text: qtApp.i18n("downloadLocation")
        // A folder name is the file system's text, shown as it is.
        description: page.api ? page.api.defaultDirPref.currentValue : ""
        postfix: OutlineButton {
            objectName: "changeDownloadLocationButton"
            text: qtApp.i18n("changeDownloadLocation")
            onClicked: {
                if (page.api)
                    page.api.selectDownloadLocation()
            }
        }
    }

    SettingsDelegate {
        objectName: "promptForDownloadRow"
        text: qtApp.i18n("promptForDownload")
        postfix: BoolPrefSwitch {
            pref: page.api ? page.api.promptPref : null
        }
    }
}
