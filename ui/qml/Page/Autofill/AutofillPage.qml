import QtQuick
import ApiEntities 1.0
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0
import Molecule 1.0
import Page.Passwords 1.0

// The autofill section: saved passwords, payment cards and addresses, each a page of its own
// pushed onto the settings stack. One autofill controller serves the card and address pages.
SettingsGroup {
    id: page

    readonly property AutofillApi api: AutofillApi {}

    function openPasswords() {
        if (stack)
            stack.push(passwordPageComponent, { "stack": stack, "encryptionApi": Api.encryption })
    }

    function openPayments() {
        if (stack)
            stack.push(paymentPageComponent, { "stack": stack, "api": api })
    }

    function openAddresses() {
        if (stack)
            stack.push(addressPageComponent, { "stack": stack, "api": api })
    }

    // The host's navigation request, after the menu has brought this page to the top.
    function navigateTo(path) {
        if (path === "passwords")
            openPasswords()
    }

    objectName: "autofillPage"
    title: qtApp.i18n("autofillPageTitle")

    component NavArrow: TintImage {
        width: 16
        height: 16
        source: Theme.icon.arrowRight
    }

    component RowIcon: TintImage {
        width: 20
        height: 20
        color: Theme.icon.defaultFill
    }

    SettingsDelegate {
        objectName: "passwordsRow"
        text: qtApp.i18n("IDS_PASSWORD_MANAGER_UI_PASSWORDS")
        prefix: RowIcon { source: Theme.icon.key }
        postfix: NavArrow {}
        onClicked: page.openPasswords()
    }

    SettingsDelegate {
        objectName: "paymentsRow"
        text: qtApp.i18n("creditCards")
        prefix: RowIcon { source: Theme.icon.money }
        postfix: NavArrow {}
        onClicked: page.openPayments()
    }

    SettingsDelegate {
        objectName: "addressesRow"
        text: qtApp.i18n("addressesTitle")
        prefix: RowIcon { source: Theme.icon.travel }
        postfix: NavArrow {}
        onClicked: page.openAddresses()
    }

    Component {
        id: passwordPageComponent
        PasswordPage {}
    }

    Component {
        id: paymentPageComponent
        PaymentPage {}
    }

    Component {
        id: addressPageComponent
        AddressPage {}
    }
}
