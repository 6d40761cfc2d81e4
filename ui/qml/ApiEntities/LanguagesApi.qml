import QtQml
import Controller 1.0

// Spell checking with the user's own words, and on Windows the browser's interface language.
QtObject {
    id: api

    // The interface language is the browser's own on Windows only; elsewhere the row is not built
    // and its preference is never asked for.
    property bool isWindows: Qt.platform.os === "windows"

    readonly property BoolPref spellCheck: BoolPref {
        key: "browser.enable_spellchecking"
    }
    property var spellcheckWords: []
    // [{code, displayName}]
    property var languages: []
    readonly property var languagesNames: languages.map(language => String(language.displayName))
    readonly property var languagesCodes: languages.map(language => String(language.code))
    property int currentLanguageIndex: 0

    readonly property StringPref currentLanguage: StringPref {
        key: "intl.app_locale"
        enabled: api.isWindows
        onIsInitializedChanged: {
            if (!isInitialized)
                return
            api.languageAtStartup = currentValue
            api.selectCurrentLanguage()
        }
        onCurrentValueChanged: if (isInitialized) api.selectCurrentLanguage()
    }
    // Taken once, from the host's first answer.
    property var languageAtStartup: undefined
    readonly property bool showRestartButton: languageAtStartup !== undefined
                                              && currentLanguage.currentValue !== languageAtStartup

    // The language shown for a locale: the same code, else its language without the region
    // ("de" for "de-AT"), else the first.
    function languageIndexFor(locale, codes) {
        const exact = codes.indexOf(locale)
        if (exact >= 0)
            return exact
        const dash = locale.indexOf("-")
        if (dash > 0) {
            const base = codes.indexOf(locale.substring(0, dash))
            if (base >= 0)
                return base
        }
        return 0
    }

    function selectCurrentLanguage() {
        if (!currentLanguage.isInitialized || languagesCodes.length === 0)
            return
        currentLanguageIndex = languageIndexFor(currentLanguage.currentValue, languagesCodes)
    }

    function setCurrentLanguage(index) {
        if (index < 0 || index >= languagesCodes.length)
            return
        const code = languagesCodes[index]
        currentLanguage.set(code)
        enableLanguage(code)
        moveLanguageTop(code)
    }

    function enableLanguage(code) {
        SettingsApi.extFunction("languageSettingsPrivate.enableLanguage", [code])
    }

    function moveLanguageTop(code) {
        SettingsApi.extFunction("languageSettingsPrivate.moveLanguage", [code, "TOP"])
    }

    // A word that is no text is left out: the list shows each word as it comes, and removing one
    // sends it back to the host.
    function updateSpellcheckWords() {
        SettingsApi.extFunction("languageSettingsPrivate.getSpellcheckWords", [], words => {
            api.spellcheckWords = ReplyShape.textsIn(ReplyShape.listIn(words, "Spell-check word list"),
                                                     "Spell-check word list")
        })
    }

    function addSpellcheckWord(word) {
        SettingsApi.extFunction("languageSettingsPrivate.addSpellcheckWord", [word], () => api.updateSpellcheckWords())
    }

    function removeSpellcheckWord(word) {
        SettingsApi.extFunction("languageSettingsPrivate.removeSpellcheckWord", [word], () => api.updateSpellcheckWords())
    }

    function getLanguageList() {
        SettingsApi.extFunction("languageSettingsPrivate.getLanguageList", [], list => {
            // A language of another shape is left out: its place would otherwise pair a name
            // with no code, and the code chosen is set as the interface language.
            api.languages = ReplyShape.fittingIn(list, { "code": "text", "displayName": "text" }, "Language list")
            api.selectCurrentLanguage()
        })
    }

    Component.onCompleted: getLanguageList()
}
