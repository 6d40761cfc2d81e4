import QtQuick
import QtQuick.Templates as T
import DesignSystem 1.0

// A search field: the magnifier starts the search, the cross clears the field.
DSBaseTextInput {
    id: bar

    signal search(string text)

    implicitWidth: 440
    implicitHeight: 36
    leftPadding: 12
    rightPadding: 12

    component IconButton: T.AbstractButton {
        id: button
        property color color
        implicitWidth: 16
        implicitHeight: 16
        padding: 0
        hoverEnabled: true
        focusPolicy: Qt.NoFocus
        contentItem: TintImage {
            source: button.icon.source
            color: button.color
        }
    }

    prefix: IconButton {
        objectName: "searchButton"
        icon.source: Theme.icon.search
        color: bar.hasText || bar.inputFocused ? TextComponents.color.accent
             : hovered ? Theme.color.base600 : Theme.color.base500
        onClicked: bar.search(bar.text)
    }

    postfix: IconButton {
        objectName: "clearButton"
        visible: bar.hasText
        icon.source: Theme.icon.clear
        color: Theme.color.base300
        onClicked: {
            bar.clear()
            bar.forceActiveFocus()
        }
    }
}
