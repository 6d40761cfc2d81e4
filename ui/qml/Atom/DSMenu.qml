import QtQuick
import QtQuick.Templates as T
import DesignSystem 1.0

// A pop-up menu as wide as its widest item. popupRT opens it with its top-right corner at the
// centre of the item it belongs to.
// The inline component is named Item, so this file must not use QtQuick's Item by that name.
T.Menu {
    id: menu

    // Entries made as DSMenu.Item, for menus written before the entry had a file of its own.
    component Item: DSMenuItem {}

    function widestItemWidth() {
        let widest = 0
        for (let i = 0; i < count; ++i) {
            const entry = itemAt(i)
            if (entry)
                widest = Math.max(widest, entry.implicitWidth)
        }
        return widest
    }

    function popupRT(menuParent) {
        implicitWidth = widestItemWidth() + leftPadding + rightPadding
        parent = menuParent
        popup(menuParent, menuParent.width / 2 - implicitWidth, menuParent.height / 2)
    }

    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    topPadding: 8
    bottomPadding: 8
    leftPadding: 0
    rightPadding: 0
    onAboutToShow: implicitWidth = widestItemWidth() + leftPadding + rightPadding

    contentItem: ListView {
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: false
        clip: true
        currentIndex: menu.currentIndex
    }

    background: Rectangle {
        radius: 4
        color: Theme.color.base100
    }
}
