import QtQml
import Controller 1.0

// The host's search engines: the default choices, the active and the inactive site searches.
QtObject {
    id: engines

    enum ChoiceMadeLocation {
        SearchEnginesMainPage = 0,
        SearchEnginesAdvancedSettingsPage = 1
    }

    property int defaultEngineIndex: -1
    property var defaultSearchEnginesTitles: []
    property var defaultSearchEngines: []
    property var activesSearchEngines: []
    property var inactivesSearchEngines: []
    readonly property var keywordSpaceTriggering: ["Space or Tab", "Tab"]
    readonly property BoolPref keywordSpaceTriggeringPref: BoolPref {
        key: "omnibox.keyword_space_triggering_enabled"
    }
    // Searches inside the browser's own lists; they are not site searches the user manages.
    readonly property var hiddenKeywords: ["@bookmarks", "@history", "@tabs"]

    // All five lists have been replaced by the host's answer.
    signal listsChanged()

    readonly property Listener changes: Listener {
        eventName: "search-engines-changed"
        eventCallback: () => engines.getSearchEnginesList()
    }

    // What the tables show and what every request names an engine by (its model index): an
    // engine without them is left out, since the host takes the index at its word.
    readonly property var engineShape: ({
        "name": "text", "displayName": "text", "keyword": "text", "url": "text", "iconURL": "text?",
        "modelIndex": "number"
    })

    // The five values are replaced together, so a reply without all three lists is refused whole
    // and shows no engine.
    readonly property var listsShape: ({ "defaults": "list", "actives": "list", "others": "list" })
    readonly property var noLists: ({ "defaults": [], "actives": [], "others": [] })

    function wholeLists(lists) {
        if (ReplyShape.fits(lists, listsShape))
            return lists
        ReplyShape.reportRefused("Search-engine lists", "not a record of three lists")
        return noLists
    }

    function takeLists(lists) {
        const all = wholeLists(lists)
        const [defaults, actives, others] = ReplyShape.fittingInEach(
            [all.defaults, all.actives, all.others], engineShape, "Search-engine lists")
        defaultSearchEngines = defaults
        defaultSearchEnginesTitles = defaults.map(engine => engine.name)
        defaultEngineIndex = defaults.findIndex(engine => engine["default"] === true)
        activesSearchEngines = actives.filter(engine => !hiddenKeywords.includes(engine.keyword))
        inactivesSearchEngines = others
        listsChanged()
    }

    function getSearchEnginesList(onAccept) {
        SettingsApi.send("getSearchEnginesList", [], lists => {
            engines.takeLists(lists)
            if (onAccept)
                onAccept()
        })
    }

    function setDefaultSearchEngine(index, location) {
        SettingsApi.send("setDefaultSearchEngine", [index, location, true])
    }

    function activateSearchEngine(index) {
        SettingsApi.send("setIsActiveSearchEngine", [index, true])
    }

    function deactivateSearchEngine(index) {
        SettingsApi.send("setIsActiveSearchEngine", [index, false])
    }

    function searchEngineEditStarted(index) {
        SettingsApi.send("searchEngineEditStarted", [index])
    }

    function searchEngineEditCancelled() {
        SettingsApi.send("searchEngineEditCancelled")
    }

    function searchEngineEditCompleted(name, keyword, queryUrl) {
        SettingsApi.send("searchEngineEditCompleted", [name, keyword, queryUrl])
    }

    function removeSearchEngine(index) {
        SettingsApi.send("removeSearchEngine", [index])
    }

    // The engines of a list that the filter text finds, in their order: the text in the display
    // name, keyword or query URL, regardless of case.
    function filtered(list, filterText) {
        const needle = String(filterText).toLowerCase()
        if (needle === "")
            return list
        return list.filter(engine => [engine.displayName, engine.keyword, engine.url]
                           .some(field => String(field === undefined ? "" : field).toLowerCase().includes(needle)))
    }

    Component.onCompleted: getSearchEnginesList()
}
