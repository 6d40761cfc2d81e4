import QtQuick
import QtQuick.Templates as T
import DesignSystem 1.0

// A drop-down choice. The list in the pop-up shows every entry up to 400 pixels high and scrolls
// beyond.
T.ComboBox {
    id: control

    property alias scrollBarPolicy: popupColumn.scrollBarPolicy

    component Delegate: T.ItemDelegate {
        id: entry
        width: ListView.view ? ListView.view.width : implicitWidth
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: 26
        leftPadding: 8
        rightPadding: 8
        topPadding: 0
        bottomPadding: 0
        hoverEnabled: true
        highlighted: ListView.isCurrentItem
        font: Theme.font.body

        contentItem: DSText {
            text: entry.text
            font: entry.font
            color: Theme.color.base800
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }

        background: Rectangle {
            color: entry.highlighted ? Theme.color.blue900 : "transparent"
        }
    }

    implicitWidth: 200
    implicitHeight: 32
    leftPadding: 8
    rightPadding: 8 + 16 + 8
    topPadding: 0
    bottomPadding: 0
    font: Theme.font.body
    hoverEnabled: true

    delegate: Delegate {
        required property var model
        required property int index
        text: control.textRole ? (Array.isArray(control.model) ? model.modelData[control.textRole]
                                                                  : model[control.textRole])
                               : model.modelData
    }

    // Disabled, it dims as the kit's other fields do: a fixed choice must not look like one to make.
    contentItem: DSText {
        text: control.displayText
        font: control.font
        color: control.enabled ? Theme.color.base900 : Theme.color.base400
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    indicator: TintImage {
        x: control.width - width - 8
        y: (control.height - height) / 2
        width: 16
        height: 16
        rotation: 90
        source: Theme.icon.arrowRight
        color: control.enabled ? Theme.color.base700 : Theme.color.base400
    }

    background: Rectangle {
        radius: 8
        color: control.enabled ? Theme.color.base050 : TextComponents.color.disabled
        border.width: 1
        border.color: Theme.color.base100
    }

    popup: T.Popup {
        y: control.height - 1
        width: control.width
        padding: 0
        implicitHeight: contentItem.implicitHeight

        contentItem: FlickableColumn {
            id: popupColumn
            implicitHeight: Math.min(400, column.implicitHeight)
            clip: true

            DSListView {
                width: parent.width
                interactive: false
                model: control.popup.visible ? control.delegateModel : null
                currentIndex: control.highlightedIndex
            }
        }

        background: Rectangle {
            color: Theme.color.base100
            border.width: 1
            border.color: Theme.color.base400
        }
    }
}
