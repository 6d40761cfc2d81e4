import QtQuick
import QtQuick.Templates as T
import ApiEntities 1.0
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0
import Molecule 1.0

// The saved addresses: whether the browser saves and fills them, and the list with its add, edit
// and remove. The list follows the host's personal-data event.
Column {
    id: page

    property T.StackView stack: null
    property AutofillApi api: null
    property var addresses: []
    readonly property BoolPref profileEnabled: BoolPref {
        key: "autofill.profile_enabled"
    }
    property AddressDialog addressDialog: null

    // Edit fills the form from an address's fields by type, and save and remove name it by its
    // id: an address without them, or with a field of another shape, is left out. So is one whose
    // summary the line could not show as its text: a line shows a missing summary as nothing, but
    // a null as the word "null" and a number as its digits.
    readonly property var summaryShape: ({
        "summaryLabel": ReplyShape.isShownText,
        "summarySublabel": ReplyShape.isShownText
    })
    readonly property var addressShape: ({
        "guid": "text",
        "fields": ReplyShape.listOf({ "type": "text", "value": "text?" }),
        "metadata": value => value === undefined || value === null || ReplyShape.fits(value, page.summaryShape)
    })

    function load() {
        if (api)
            api.address.getList(list => {
                if (page)
                    page.addresses = ReplyShape.fittingIn(list, page.addressShape, "Address list")
            })
    }

    // Made on first use and kept: it loads the countries once and keeps the fields of the last
    // country until another is chosen.
    function dialog() {
        if (!addressDialog)
            addressDialog = addressDialogComponent.createObject(page, { "api": page.api })
        return addressDialog
    }

    function remove(address) {
        if (api)
            api.address.remove(address.guid, () => {
                if (page)
                    page.load()
            })
    }

    objectName: "addressPage"
    width: parent ? parent.width : implicitWidth
    spacing: 20

    SettingsGroup {
        objectName: "addressSettingsCard"
        width: parent.width
        stack: page.stack
        title: qtApp.i18n("addressesTitle")
        bottomPadding: 8

        SettingsDelegate {
            objectName: "addressesEnabledRow"
            text: qtApp.i18n("enableProfilesLabel")
            description: qtApp.i18n("enableProfilesSublabel")
            postfix: BoolPrefSwitch {
                pref: page.profileEnabled
            }
        }
    }

    SettingsGroup {
        width: parent.width

        SettingsDelegate {
            text: qtApp.i18n("addresses")
            postfix: OutlineButton {
                objectName: "addAddressButton"
                visible: page.profileEnabled.currentValue
                text: qtApp.i18n("add")
                onClicked: page.dialog().openForNew()
            }
        }

        Column {
            objectName: "addressList"
            width: parent.width
            visible: page.addresses.length > 0
            leftPadding: 20
            rightPadding: 20
            topPadding: 8
            bottomPadding: 8

            PageListView {
                objectName: "addressRows"
                width: parent.width - 40
                model: page.addresses

                Item {
                    id: line

                    required property var modelData
                    readonly property var metadata: modelData && modelData.metadata ? modelData.metadata : ({})

                    objectName: "addressLine"
                    width: parent ? parent.width : 0
                    height: 40

                    Row {
                        anchors.left: parent.left
                        anchors.right: moreButton.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        clip: true

                        DSText {
                            objectName: "addressLabel"
                            text: line.metadata.summaryLabel === undefined ? "" : String(line.metadata.summaryLabel)
                            wrapMode: Text.NoWrap
                        }
                        DSText {
                            objectName: "addressSublabel"
                            text: line.metadata.summarySublabel === undefined ? "" : String(line.metadata.summarySublabel)
                            wrapMode: Text.NoWrap
                            color: Theme.color.base700
                        }
                    }

                    DSRoundButton {
                        id: moreButton
                        objectName: "addressMoreButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        icon.source: Theme.icon.moreVertical
                        icon.color: Theme.color.base500
                        onClicked: addressMenu.openFor(line.modelData, moreButton)
                    }

                    Component.onDestruction: addressMenu.closeAt(moreButton)
                }
            }
        }

        SettingsDelegate {
            objectName: "noAddressesRow"
            visible: page.addresses.length === 0
            hoverEnabled: false
            text: qtApp.i18n("noAddressesFound")
            textColor: Theme.color.base700
        }
    }

    EntryMenu {
        id: addressMenu
        objectName: "addressMenu"
        onEditChosen: address => page.dialog().openForEdit(address)
        onRemoveChosen: address => page.remove(address)
    }

    Component {
        id: addressDialogComponent
        AddressDialog {}
    }

    Listener {
        eventName: "autofillPrivate.onPersonalDataChanged"
        eventCallback: () => page.load()
    }

    Component.onCompleted: load()
}
