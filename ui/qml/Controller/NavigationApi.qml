import QtQml

QtObject {
    id: navigation

    // Given by Api once the encryption controller exists; starts the key-phrase flow.
    property var encryptionApi: null

    signal showSettings()
    signal closeSettings()
    signal navigateTo(string path)
    signal closeAllDialogs()
    signal closeProfileRelatedDialogs()

    // "enterKeyPhrase" is a flow rather than a place: it works whether or not the window is open.
    function tryToNavigate(path) {
        if (path === "enterKeyPhrase") {
            if (encryptionApi)
                encryptionApi.startApplyEncryptionFlow()
            return
        }
        navigation.navigateTo(path)
    }

    function navigateHome() {
        navigation.navigateTo("home")
    }
}
