import QtQml
import Controller 1.0

// The host's saved passwords and its never-save list. A plaintext password only passes through
// the answer handlers; nothing here writes one to the log.
QtObject {
    id: passwords

    function getList(onAccept) {
        SettingsApi.extFunction("passwordsPrivate.getSavedPasswordList", [], onAccept)
    }
    function exportAll() {
        SettingsApi.extFunction("passwordsPrivate.exportPasswords", [])
    }
    // "DEVICE": the password store of this device.
    function importPasswords() {
        SettingsApi.extFunction("passwordsPrivate.importPasswords", ["DEVICE"])
    }
    function show(id, onAccept) {
        SettingsApi.extFunction("passwordsPrivate.requestPlaintextPassword", [id, "VIEW"], onAccept)
    }
    // The host puts the password on the clipboard itself.
    function copy(id) {
        SettingsApi.extFunction("passwordsPrivate.requestPlaintextPassword", [id, "COPY"])
    }
    function requestEdit(id, onAccept, onReject) {
        SettingsApi.extFunction("passwordsPrivate.requestPlaintextPassword", [id, "EDIT"], onAccept, onReject)
    }
    function changePassword(args, onAccept) {
        SettingsApi.extFunction("passwordsPrivate.changeCredential", [args], onAccept)
    }
    function remove(id, store, onAccept) {
        SettingsApi.extFunction("passwordsPrivate.removeCredential", [id, store], onAccept)
    }

    readonly property var exception: QtObject {
        function getList(onAccept) {
            SettingsApi.extFunction("passwordsPrivate.getPasswordExceptionList", [], onAccept)
        }
        function remove(id) {
            SettingsApi.extFunction("passwordsPrivate.removePasswordException", [id])
        }
    }
}
