import QtQml
import Controller 1.0

// The host's addresses and payment cards. One instance serves the autofill page and the address
// and payment pages it opens; the lists live in the host and come back through the answers.
QtObject {
    id: autofill

    readonly property var creditCard: QtObject {
        function getList(onAccept) {
            SettingsApi.extFunction("autofillPrivate.getCreditCardList", [], onAccept)
        }
        function save(card) {
            SettingsApi.extFunction("autofillPrivate.saveCreditCard", [card])
        }
        function remove(id) {
            SettingsApi.extFunction("autofillPrivate.removePaymentsEntity", [id])
        }
    }

    readonly property var address: QtObject {
        // true: the host leaves out countries whose addresses cannot be kept in the account.
        function getCountryList(onAccept) {
            SettingsApi.extFunction("autofillPrivate.getCountryList", [true], onAccept)
        }
        function getAddressComponents(code, onAccept) {
            SettingsApi.extFunction("autofillPrivate.getAddressComponents", [code], onAccept)
        }
        function getList(onAccept) {
            SettingsApi.extFunction("autofillPrivate.getAddressList", [], onAccept)
        }
        function save(address, onAccept) {
            SettingsApi.extFunction("autofillPrivate.saveAddress", [address], onAccept)
        }
        function remove(id, onAccept) {
            SettingsApi.extFunction("autofillPrivate.removeAddress", [id], onAccept)
        }
        function findFieldValue(fields, type) {
            const found = (fields || []).find(field => field.type === type)
            return found ? found.value : undefined
        }
    }
}
