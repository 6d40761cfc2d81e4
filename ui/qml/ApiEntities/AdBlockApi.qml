import QtQml
import Controller 1.0

// The ad blocker's switches and regional filter lists as the host keeps them. Every switch reads
// on until the host's first answer, and changes only to what the host answers.
QtObject {
    id: adBlock

    property bool adBlockEnabled: true
    property bool adBlockIDontCareAboutCookiesEnabled: true
    property bool adBlockFanboysNotificationBlockingListEnabled: true
    property bool adBlockFanboysSocialBlockingListEnabled: true
    property bool adBlockEasyPrivacyListEnabled: true
    // [{name, checked}]
    property var filtersList: []

    // Host function names of each switch, by the property that shows it.
    readonly property var switchFunctions: ({
        "adBlockEnabled": ["getAdBlockEnabled", "setAdBlockEnabled"],
        "adBlockIDontCareAboutCookiesEnabled": ["getAdBlockIDontCareAboutCookiesEnabled",
                                                "setAdBlockIDontCareAboutCookiesEnabled"],
        "adBlockFanboysNotificationBlockingListEnabled": ["getFanboysNotificationBlockingListEnabled",
                                                          "setFanboysNotificationBlockingListEnabled"],
        "adBlockFanboysSocialBlockingListEnabled": ["getFanboysSocialBlockingListEnabled",
                                                    "setFanboysSocialBlockingListEnabled"],
        "adBlockEasyPrivacyListEnabled": ["getEasyPrivacyListEnabled", "setEasyPrivacyListEnabled"]
    })

    function store(property, value) {
        if (typeof value === "boolean")
            adBlock[property] = value
    }

    function fetchSwitch(property) {
        SettingsApi.commonFunction(switchFunctions[property][0], [], value => adBlock.store(property, value))
    }

    function setSwitch(property, value) {
        SettingsApi.commonFunction(switchFunctions[property][1], [value], answer => adBlock.store(property, answer))
    }

    function setAdBlockEnabled(value) {
        setSwitch("adBlockEnabled", value)
    }
    function setAdBlockIDontCareAboutCookiesEnabled(value) {
        setSwitch("adBlockIDontCareAboutCookiesEnabled", value)
    }
    function setAdBlockFanboysNotificationBlockingListEnabled(value) {
        setSwitch("adBlockFanboysNotificationBlockingListEnabled", value)
    }
    function setAdBlockFanboysSocialBlockingListEnabled(value) {
        setSwitch("adBlockFanboysSocialBlockingListEnabled", value)
    }
    function setAdBlockEasyPrivacyListEnabled(value) {
        setSwitch("adBlockEasyPrivacyListEnabled", value)
    }

    // The host answers an object of filter names to their states; anything else means no filters.
    function toFilterList(filters) {
        if (!filters || typeof filters !== "object" || Array.isArray(filters))
            return []
        return Object.keys(filters).map(name => ({ "name": name, "checked": filters[name] === true }))
    }

    // Each answer of the host about the filters, a refusal included: the boxes show the lists as
    // last answered again, also when the answer left them equal to what was shown.
    signal filtersAnswered()

    function getFiltersList() {
        SettingsApi.commonFunction("getFiltersList", [], filters => {
            adBlock.filtersList = adBlock.toFilterList(filters)
            adBlock.filtersAnswered()
        }, () => adBlock.filtersAnswered())
    }

    function setFilter(name, checked) {
        SettingsApi.commonFunction("setFilter", [name, checked], () => adBlock.getFiltersList(),
                                   () => adBlock.filtersAnswered())
    }

    Component.onCompleted: {
        Object.keys(switchFunctions).forEach(property => fetchSwitch(property))
        getFiltersList()
    }
}
