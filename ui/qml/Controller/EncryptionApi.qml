import QtQml

// The encryption controller: the flows the key-phrase dialogs follow. The dialogs themselves come
// with the key-phrase pages; EncryptionFlowController reacts to these signals.
QtObject {
    property ProfileApi profile: null

    signal startEnableEncryptionFlow()
    signal startApplyEncryptionFlow()
    signal startDisableEncryptionFlow()
}
