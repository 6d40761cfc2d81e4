import QtQuick
import QtQuick.Templates as T
import ApiEntities 1.0
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0
import Molecule 1.0

// The saved payment cards: whether the browser saves and fills them, whether sites may ask for a
// payment, and the list with its add, edit and remove. The list follows the host's personal-data
// event.
Column {
    id: page

    property T.StackView stack: null
    property AutofillApi api: null
    property var cards: []
    readonly property BoolPref cardsEnabled: BoolPref {
        key: "autofill.credit_card_enabled"
    }

    // "04/2027" with both parts, else nothing.
    function expiry(card) {
        if (!card || !card.expirationMonth || !card.expirationYear)
            return ""
        return card.expirationMonth + "/" + card.expirationYear
    }

    // A card's line shows its summary label as it comes, so a card whose label is there but no
    // text is left out: a null would show as the word "null", a number as its digits. The expiry
    // on the line and the name, number and nickname in the edit dialog show a missing or null one
    // as nothing, and any other that is no text leaves the card out too.
    readonly property var cardShape: ({
        "metadata": value => value === undefined || value === null
                             || ReplyShape.fits(value, { "summaryLabel": ReplyShape.isShownText }),
        "expirationMonth": "text?",
        "expirationYear": "text?",
        "name": "text?",
        "cardNumber": "text?",
        "nickname": "text?"
    })

    function load() {
        if (api)
            api.creditCard.getList(list => {
                if (page)
                    page.cards = ReplyShape.fittingIn(list, page.cardShape, "Payment-card list")
            })
    }

    function openDialog(card) {
        const dialog = cardDialogOpener.create(page, { "card": card })
        if (!dialog)
            return
        dialog.saveRequested.connect(saved => {
            if (page.api)
                page.api.creditCard.save(saved)
        })
        dialog.open()
    }

    objectName: "paymentPage"
    width: parent ? parent.width : implicitWidth
    spacing: 20

    SettingsGroup {
        objectName: "paymentSettingsCard"
        width: parent.width
        stack: page.stack
        title: qtApp.i18n("creditCards")
        bottomPadding: 20
        headerPostfix: DSRoundButton {
            objectName: "paymentsHelpButton"
            icon.source: Theme.icon.question
            icon.color: Theme.color.base500
            onClicked: SettingsApi.button.helpPayments()
        }

        SettingsDelegate {
            objectName: "cardsEnabledRow"
            text: qtApp.i18n("enableCreditCardsLabel")
            description: qtApp.i18n("enableCreditCardsSublabel")
            postfix: BoolPrefSwitch {
                pref: page.cardsEnabled
            }
        }

        SettingsDelegate {
            objectName: "canMakePaymentRow"
            text: qtApp.i18n("canMakePaymentToggleLabel")
            postfix: BoolPrefSwitch {
                pref: BoolPref {
                    key: "payments.can_make_payment_enabled"
                }
            }
        }
    }

    SettingsGroup {
        width: parent.width

        SettingsDelegate {
            text: qtApp.i18n("creditCards")
            postfix: OutlineButton {
                objectName: "addCardButton"
                visible: page.cardsEnabled.currentValue
                text: qtApp.i18n("add")
                onClicked: page.openDialog(null)
            }
        }

        Column {
            id: cardList
            objectName: "cardList"
            width: parent.width
            visible: page.cards.length > 0
            leftPadding: 20
            rightPadding: 20
            topPadding: 8
            bottomPadding: 16

            readonly property real lineWidth: width - 40

            Item {
                width: cardList.lineWidth
                height: 40

                DSText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, 300)
                    text: "Type"
                    color: Theme.color.base500
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
                DSText {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    width: Math.min(implicitWidth, 200)
                    horizontalAlignment: Text.AlignRight
                    text: qtApp.i18n("creditCardExpiration")
                    color: Theme.color.base500
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
            }

            PageListView {
                objectName: "cardRows"
                width: cardList.lineWidth
                model: page.cards

                Item {
                    id: line

                    required property var modelData

                    objectName: "cardLine"
                    width: cardList.lineWidth
                    height: 40

                    DSText {
                        objectName: "cardLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, 300)
                        text: line.modelData && line.modelData.metadata && line.modelData.metadata.summaryLabel !== undefined
                              ? String(line.modelData.metadata.summaryLabel) : ""
                        color: Theme.color.base700
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                    }

                    Row {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8

                        DSText {
                            objectName: "cardExpiry"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, 200)
                            horizontalAlignment: Text.AlignRight
                            text: page.expiry(line.modelData)
                            color: Theme.color.base700
                            wrapMode: Text.NoWrap
                            elide: Text.ElideRight
                        }

                        DSRoundButton {
                            id: moreButton
                            objectName: "cardMoreButton"
                            icon.source: Theme.icon.moreVertical
                            icon.color: Theme.color.base500
                            onClicked: cardMenu.openFor(line.modelData, moreButton)
                        }
                    }

                    Component.onDestruction: cardMenu.closeAt(moreButton)
                }
            }
        }

        SettingsDelegate {
            objectName: "noCardsRow"
            visible: page.cards.length === 0
            hoverEnabled: false
            text: qtApp.i18n("noPaymentMethodsFound")
            textColor: Theme.color.base700
        }
    }

    EntryMenu {
        id: cardMenu
        objectName: "cardMenu"
        onEditChosen: card => page.openDialog(card)
        onRemoveChosen: card => {
            if (page.api)
                page.api.creditCard.remove(card.guid)
        }
    }

    DialogOpener {
        id: cardDialogOpener
        dialog: Component {
            CardDialog {}
        }
    }

    Listener {
        eventName: "autofillPrivate.onPersonalDataChanged"
        eventCallback: () => page.load()
    }

    Component.onCompleted: load()
}
