import QtQml
import Controller 1.0

// Where downloads go, and whether the browser asks each time.
QtObject {
    readonly property StringPref defaultDirPref: StringPref {
        key: "download.default_directory"
    }
    readonly property BoolPref promptPref: BoolPref {
        key: "download.prompt_for_download"
    }

    // The host shows its folder chooser; the chosen folder comes back as the preference's new value.
    function selectDownloadLocation() {
        SettingsApi.send("selectDownloadLocation", [], () => {})
    }
}
