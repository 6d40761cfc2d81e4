import QtQuick
import ApiEntities 1.0
import Atom 1.0
import Molecule 1.0

// One check box per regional filter list. A box flips at once; the host's answer brings the
// whole list again, which every box then shows.
SettingsGroup {
    id: page

    property AdBlockApi api: null

    objectName: "regionalFiltersPage"
    title: qtApp.i18n("label_regional_filters_adblock_additional_settings")

    PageListView {
        objectName: "regionalFilterList"
        width: parent ? parent.width : 0
        rowHeight: 46
        model: page.api ? page.api.filtersList : []

        Item {
            id: line

            required property var modelData
            required property int index

            width: parent ? parent.width : 0
            height: 46

            DSCheckBox {
                id: box

                objectName: "regionalFilter" + line.index
                x: 23
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, line.width - 46)
                // The filter's name is the host's text: shown as typed.
                text: line.modelData.name
                checked: line.modelData.checked
                onClicked: page.api.setFilter(line.modelData.name, checked)

                // The click flips the box, which ends the binding above; every answer of the host
                // puts it back. An answer equal to the list shown changes nothing the binding sees,
                // and the box would keep a state the host does not hold.
                Connections {
                    target: page.api
                    function onFiltersAnswered() {
                        box.checked = Qt.binding(() => line.modelData.checked)
                    }
                }
            }
        }
    }
}
