import QtQuick

// Opens the key-phrase dialogs over the settings window as the encryption controller's flows ask;
// the dialogs come with the key-phrase pages.
Item {
    property EncryptionApi encryptionApi: null
}
