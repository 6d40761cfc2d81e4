import QtQuick
import ApiEntities 1.0
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0
import Molecule 1.0

// The sites the browser never offers to save a password for, each with its remove button. The list
// follows the host: a removal shows once the host raises its change event.
Column {
    id: list

    property PasswordsApi api: null
    property var exceptions: []
    readonly property bool hasItems: exceptions.length > 0

    // An entry's line shows its site: one whose site is not there as text would show "null" or
    // "undefined", and is left out.
    readonly property var exceptionShape: ({
        "urls": urls => ReplyShape.fits(urls, { "shown": "text" })
    })

    function setList(entries) {
        exceptions = ReplyShape.fittingIn(entries, exceptionShape, "Never-save list")
    }

    function load() {
        if (api)
            api.exception.getList(entries => {
                if (list)
                    list.setList(entries)
            })
    }

    objectName: "neverSaveList"
    width: parent ? parent.width : implicitWidth

    Column {
        width: parent.width
        visible: list.hasItems
        leftPadding: 20
        rightPadding: 20
        topPadding: 8
        bottomPadding: 8

        PageListView {
            objectName: "neverSaveRows"
            width: parent.width - 40
            model: list.exceptions

            Item {
                id: line

                required property var modelData

                objectName: "neverSaveLine"
                width: parent ? parent.width : 0
                height: 40

                TintImage {
                    id: globe
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    source: Theme.icon.global
                    color: Theme.color.base500
                }

                TableText {
                    objectName: "neverSaveSite"
                    anchors.left: globe.right
                    anchors.leftMargin: 12
                    anchors.right: removeButton.left
                    anchors.rightMargin: 12
                    height: parent.height
                    text: line.modelData && line.modelData.urls ? String(line.modelData.urls.shown) : ""
                }

                DSRoundButton {
                    id: removeButton
                    objectName: "neverSaveRemoveButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    icon.source: Theme.icon.close
                    onClicked: {
                        if (list.api)
                            list.api.exception.remove(line.modelData.id)
                    }
                }
            }
        }
    }

    Subtext {
        objectName: "neverSaveEmptyText"
        visible: !list.hasItems
        topPadding: 20
        text: qtApp.i18n("label_site_which_never_save_autofill")
    }

    Listener {
        eventName: "passwordsPrivate.onPasswordExceptionsListChanged"
        // The host sends the new list with the event; without one, the page asks for it.
        eventCallback: entries => {
            if (Array.isArray(entries))
                list.setList(entries)
            else
                list.load()
        }
    }

    Component.onCompleted: load()
}
