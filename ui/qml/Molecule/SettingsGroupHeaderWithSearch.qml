import QtQuick
import Atom 1.0
import DesignSystem 1.0

// A group header's postfix: a help button and a filter field.
Row {
    id: headerTools

    property bool helpButtonVisible: true
    property string searchBarPlaceholder
    readonly property alias searchBar: searchBar

    signal helpClicked()
    signal filterChanged(string text)

    spacing: 4

    DSRoundButton {
        objectName: "helpButton"
        anchors.verticalCenter: parent.verticalCenter
        visible: headerTools.helpButtonVisible
        icon.source: Theme.icon.question
        icon.color: Theme.color.base500
        onClicked: headerTools.helpClicked()
    }

    SearchBar {
        id: searchBar
        objectName: "headerSearchBar"
        anchors.verticalCenter: parent.verticalCenter
        width: 220
        placeholder: headerTools.searchBarPlaceholder
        onTextChanged: headerTools.filterChanged(text)
    }
}
