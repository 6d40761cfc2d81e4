import QtQml

// End-to-end encryption of synced passwords under a seven-word key phrase. The host keeps the key
// material and does the encryption; this object asks it for each step and keeps the last status.
// The flows around the dialogs start from the signals; the key-phrase flow controller follows them.
QtObject {
    id: encryption

    property ProfileApi profile: null
    readonly property bool isLoggedIn: profile ? profile.isLoggedIn : false
    readonly property bool passwordSyncState: passwordsPref.currentValue
    readonly property BoolPref passwordsPref: BoolPref {
        key: "sync.passwords"
    }

    component Status: QtObject {
        // Empty until the host first answers.
        property string name: ""
        readonly property bool enabled: name === "ENABLED"
        readonly property bool disabled: name === "DISABLED"
        readonly property bool invalid: name === "INVALID"
    }
    readonly property Status status: Status {}

    readonly property bool encryptionApiUnavailable: status.invalid || !isLoggedIn

    readonly property var functions: SettingsApi.keys.settings["function"]

    signal startEnableEncryptionFlow()
    signal startApplyEncryptionFlow()
    signal startDisableEncryptionFlow()

    function getEncryptionStatus(onAccept) {
        SettingsApi.commonFunction(functions.getEncryptionStatus, [], onAccept)
    }

    function checkStatus() {
        if (!isLoggedIn)
            return
        getEncryptionStatus(name => encryption.status.name = String(name))
    }

    function switchEncryption() {
        if (status.enabled)
            encryption.startDisableEncryptionFlow()
        else
            encryption.startEnableEncryptionFlow()
    }

    function generateKeyPhrase(onKeyPhraseGenerated) {
        if (encryptionApiUnavailable)
            return
        SettingsApi.commonFunction(functions.generateWordsForKeyPhrase, [], onKeyPhraseGenerated)
    }

    // The words themselves never go to a log: the assertions only say what is wrong with the list.
    function assertKeyPhrase(words) {
        console.assert(Array.isArray(words), "Keyphrase must be an array")
        console.assert(Array.isArray(words) && words.length === 7, "Keyphrase must be an array of 7 words")
    }

    // Password sync goes on only once the host holds the key: after an error the user is still
    // deciding, and passwords must not upload without the encryption they just chose.
    function enable(words, onEnabled) {
        if (encryptionApiUnavailable)
            return
        assertKeyPhrase(words)
        SettingsApi.commonFunction(functions.enableEncryption, [words], result => {
            onEnabled(result)
            encryption.checkStatus()
            if (result === "SUCCESS" || result === "ALREADY_ENABLED")
                Api.sync.setPasswordsState(true)
        })
    }

    function disable(onDisabled) {
        if (encryptionApiUnavailable)
            return
        SettingsApi.commonFunction(functions.disableEncryption, [], result => {
            onDisabled(result)
            encryption.checkStatus()
        })
    }

    // An "INVALID" status does not block this: entering the key phrase is how it is mended.
    function verifyKeyPhrase(words, onVerified) {
        if (!isLoggedIn)
            return
        assertKeyPhrase(words)
        SettingsApi.commonFunction(functions.verifyKeyPhrase, [words], result => {
            onVerified(result)
            encryption.checkStatus()
            Api.sync.setPasswordsState(true)
        })
    }

    function reset(onReset) {
        console.assert(isLoggedIn, "resetEncryption called when not logged in")
        if (!isLoggedIn)
            return
        SettingsApi.commonFunction(functions.resetEncryption, [], result => {
            onReset(result)
            Api.sync.setPasswordsState(true)
        })
    }
}
