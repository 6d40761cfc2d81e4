import QtQuick
import QtQuick.Templates as T

// Scrolls a page so that the control Tab or Shift+Tab gives the keys to stands in the page's view:
// left out of sight, the control would take Space or Enter for what the user cannot see, and a
// drop-down would open far from its box. The rows of a long list are the list's own to show: it
// knows an entry's place before the entry's row is built, and moves the keys on to it.
QtObject {
    id: follower

    // The window whose keys are followed, and the flickable that moves its page.
    property Window watched: null
    property Flickable scroller: null

    function reasonOf(item: Item): int {
        const control = item as T.Control
        if (control)
            return control.focusReason
        const field = item as T.TextField
        if (field)
            return field.focusReason
        const area = item as T.TextArea
        return area ? area.focusReason : Qt.OtherFocusReason
    }

    // Whether the item stands on the page, outside the rows of a long list.
    function standsOnPage(item: Item): bool {
        for (let it = item; it; it = it.parent) {
            if (it === follower.scroller.contentItem)
                return true
            if (it as PageListView)
                return false
        }
        return false
    }

    function show(item: Item) {
        const flickable = follower.scroller
        const top = item.mapToItem(flickable.contentItem, 0, 0).y
        let y = flickable.contentY
        if (top + item.height > y + flickable.height)
            y = top + item.height - flickable.height
        if (top < y)
            y = top
        flickable.contentY = Math.max(0, Math.min(y, flickable.contentHeight - flickable.height))
    }

    function follow() {
        const item = follower.watched ? follower.watched.activeFocusItem : null
        if (!item || !follower.scroller || !follower.standsOnPage(item))
            return
        const reason = follower.reasonOf(item)
        if (reason === Qt.TabFocusReason || reason === Qt.BacktabFocusReason)
            follower.show(item)
    }

    readonly property Connections keys: Connections {
        target: follower.watched
        function onActiveFocusItemChanged() {
            follower.follow()
        }
    }
}
