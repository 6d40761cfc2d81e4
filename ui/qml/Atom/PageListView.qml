import QtQuick
import QtQuick.Templates as T

// The rows of a list that lies on a page scrolled as a whole (the settings window's content): the
// list takes its full height, but only the rows inside the scroller's view, and a few beyond it,
// are built. Built row by row, a list of thousands of entries stalled the window for seconds each
// time it changed or was shown.
//
// Inside stands a list view as high as the part to build, placed over that part and scrolled to
// it, so that each of its rows stands where a full list would put it.
Item {
    id: list

    property alias model: view.model
    // The row, written inside the list as inside a Repeater.
    default property alias delegate: view.delegate
    // Every row is this high: the list knows its height before any row is built.
    property real rowHeight: 40
    readonly property alias count: view.count
    // Rows built beyond each end of the scroller's view: the rows a short scroll shows are there
    // already.
    readonly property real builtBeyondView: 4 * rowHeight

    // What moves the page: the nearest flickable around the list, looked for again whenever the
    // list enters a window or an item around it changes its parent.
    readonly property Flickable scroller: list.Window.window ? list.nearestScroller() : null
    // The scroller's view in the list's coordinates; without a scroller, the window's height.
    readonly property real shownTop: scroller ? list.viewTopIn(scroller, scroller.contentY, scroller.height,
                                                                scroller.contentHeight, list.y) : 0
    readonly property real shownBottom: shownTop + (scroller ? scroller.height : list.Window.height)
    // The part to build, in whole rows.
    readonly property real builtTop: Math.min(height, Math.max(0, Math.floor((shownTop - builtBeyondView) / rowHeight)
                                                                  * rowHeight))
    readonly property real builtBottom: Math.max(builtTop, Math.min(height, shownBottom + builtBeyondView))
    // The most the part spans: the view, the rows beyond each end and the row the top was rounded
    // down into. As the page scrolls, the part's two ends follow it one binding after the other: a
    // view as high as the way from one end's old place to the other's new one would build every
    // row in between, thousands on a jump into the middle of a long list.
    readonly property real builtSpanAtMost: (scroller ? scroller.height : list.Window.height) + 2 * builtBeyondView
                                            + rowHeight
    // The entry whose row held the keyboard focus when it last moved inside the window (kept while
    // the window is without the focus), or -1; while the list itself holds the keys, the entry they
    // stand at.
    property int focusedEntry: -1
    // The control of that row that holds the keys, its place among the row's controls in the Tab
    // order and how it got them: the row is given them back when it is built again.
    property Item focusedControl: null
    property int focusedPlace: 0
    property int focusedReason: Qt.OtherFocusReason
    // Where the list moves the focus that Tab took elsewhere: out of the rows from this item, or to
    // this entry's row.
    property Item refocusFrom: null
    property int refocusEntry: -1
    property bool refocusForward: true
    property bool refocusing: false

    function nearestScroller(): Flickable {
        for (let item = list.parent; item; item = item.parent) {
            const flickable = item as Flickable
            if (flickable)
                return flickable
        }
        return null
    }

    // The scroller's top edge in the list's coordinates. The scroll position, the scroller's size,
    // the height of the page and the list's place in its column come as arguments only so that the
    // binding that calls this is evaluated again when one of them changes.
    function viewTopIn(flickable: Flickable, contentY: real, viewHeight: real, contentHeight: real,
                       ownY: real): real {
        return flickable.mapToItem(list, 0, 0).y
    }

    // Scrolls the inner view to the part it stands over. A jump farther than the view is high goes
    // through the row it lands on: scrolled there directly, a view that holds no row at that moment
    // (after its model changed) would build every row above the place it lands on.
    function followPart() {
        const wanted = view.originY + list.builtTop
        if (view.contentY === wanted)
            return
        if (view.count > 0 && Math.abs(view.contentY - wanted) > view.height + list.rowHeight)
            view.positionViewAtIndex(Math.floor(list.builtTop / list.rowHeight), ListView.Beginning)
        view.contentY = view.originY + list.builtTop
    }

    // Keyboard focus walks the rows in the entries' order. The view keeps its rows as children in
    // the order it built them, a row scrolled in above the others last, and Tab follows that order
    // and cannot reach a row not built: where Tab or Shift+Tab takes the focus elsewhere than to the
    // next entry's row, the list moves it there, building the row.

    // The row that holds the item, or null for an item outside the rows.
    function rowHolding(item: Item): Item {
        for (let it = item; it; it = it.parent) {
            if (it.parent === view.contentItem)
                return it
        }
        return null
    }

    function entryOf(row: Item): int {
        return row ? Math.round(row.y / rowHeight) : -1
    }

    // Scrolls the page so that the row of the entry stands in its view; its row is then built.
    function showEntry(index: int) {
        if (scroller) {
            const top = list.mapToItem(scroller.contentItem, 0, index * rowHeight).y
            if (top < scroller.contentY)
                scroller.contentY = top
            else if (top + rowHeight > scroller.contentY + scroller.height)
                scroller.contentY = top + rowHeight - scroller.height
        }
        view.forceLayout()
    }

    // The row's first control in the Tab order, or its last.
    function controlIn(row: Item, first: bool): Item {
        let found = null
        for (let it = row.nextItemInFocusChain(true); it && list.rowHolding(it) === row;
             it = it.nextItemInFocusChain(true)) {
            if (it === found)
                break
            if (first)
                return it
            found = it
        }
        return found
    }

    function focusEntry(index: int, forward: bool) {
        list.showEntry(index)
        const row = view.itemAtIndex(index)
        const control = row ? list.controlIn(row, forward) : null
        if (control)
            control.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    // Gives the focus to the first item after the rows in the Tab order, or before them.
    function leaveRows(from: Item, forward: bool) {
        let it = from
        for (let step = 0; step < 10 * view.contentItem.children.length + 10; ++step) {
            it = it.nextItemInFocusChain(forward)
            if (!it || it === from)
                return
            if (!list.rowHolding(it)) {
                it.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                return
            }
        }
    }

    // The control's place among the row's controls in the Tab order, and the control at a place
    // (the last one there is, short of it).
    function placeInRow(row: Item, control: Item): int {
        let it = list.controlIn(row, true)
        for (let place = 0; it && place < 100; ++place) {
            if (it === control)
                return place
            it = it.nextItemInFocusChain(true)
            if (list.rowHolding(it) !== row)
                return 0
        }
        return 0
    }

    function controlAt(row: Item, place: int): Item {
        let it = list.controlIn(row, true)
        for (let step = 0; it && step < place; ++step) {
            const next = it.nextItemInFocusChain(true)
            if (!next || list.rowHolding(next) !== row)
                break
            it = next
        }
        return it
    }

    // Whether the item stands on the page the scroller moves, where Tab from a row may take the keys;
    // a pop-up's items, as a menu's that the arrow keys walk, stand elsewhere.
    function standsOnPage(item: Item): bool {
        for (let it = item; it && list.scroller; it = it.parent) {
            if (it === list.scroller.contentItem)
                return true
        }
        return false
    }

    // Whether the window left the keys with the item as the item that held them went: the rows'
    // view (a focus scope), an item around the list, or none.
    function tookFallenKeys(item: Item): bool {
        if (!item || item === view)
            return true
        for (let it = list.parent; it; it = it.parent) {
            if (it === item)
                return true
        }
        return false
    }

    // Whether the keys fell from a row only because the row was taken down as the page scrolled
    // away from it: its entry lies outside the part built. A row taken down because the model
    // changed under it lets the keys go as before.
    function keysFellWithTheirRow(focused: Item): bool {
        const entry = list.focusedEntry
        return list.tookFallenKeys(focused) && entry >= 0 && entry < count && list.focusedControl !== null
                && ((entry + 1) * rowHeight <= list.builtTop || entry * rowHeight >= list.builtBottom)
    }

    // Whether the rows let the keys go as their model changed under them: the view (a focus scope)
    // keeps them as the row that held them goes, or hands them to its first row's own item, which
    // no key reaches. The list's place is still the entry it held.
    function rowsLetGoOfKeys(focused: Item, row: Item): bool {
        return list.focusedEntry >= 0 && (focused === view || (row !== null && focused === row))
    }

    // The list takes the keys that fell from a row taken down, and stays at its entry: Tab and
    // Shift+Tab go on from there, and the row gets them back when it is built again. Left where they
    // fell, they would go to a control anywhere on the page. Taken once the window has done moving
    // them: it would move them again as it finishes.
    function holdKeys() {
        if (!list.tookFallenKeys(list.Window.activeFocusItem))
            return
        list.focusedControl = null
        list.forceActiveFocus()
    }

    // After the model changed, the keys go to the entry that now stands in their entry's place (the
    // last one, where the list got shorter than that), shown: the removed entry's successor takes
    // its place, and Tab and Shift+Tab go on from there. With no entry left the list holds them, out
    // of the rows. Left with the view's first row, they would go to the first entry on the next Tab.
    function keepPlaceInNewRows() {
        const focused = list.Window.activeFocusItem
        if (focused !== list && !list.tookFallenKeys(focused)
                && !(focused && focused === list.rowHolding(focused)))
            return
        list.focusedControl = null
        list.focusedEntry = Math.min(list.focusedEntry, count - 1)
        list.forceActiveFocus()
        if (list.focusedEntry < 0)
            return
        list.showEntry(list.focusedEntry)
        list.giveKeysBackToRow()
    }

    // Tab or Shift+Tab while the list holds the keys: to the next or the previous entry's row, or out
    // of the rows past either end.
    function moveHeldKeys(forward: bool): bool {
        if (list.Window.activeFocusItem !== list)
            return false
        const entry = forward ? list.focusedEntry + 1 : Math.min(list.focusedEntry, count) - 1
        if (entry >= 0 && entry < count)
            list.focusEntry(entry, forward)
        else
            list.leaveRows(list, forward)
        return true
    }

    function giveKeysBackToRow() {
        if (list.Window.activeFocusItem !== list)
            return
        const row = view.itemAtIndex(list.focusedEntry)
        const control = row ? list.controlAt(row, list.focusedPlace) : null
        if (!control)
            return
        list.refocusing = true
        control.forceActiveFocus(list.focusedReason)
        list.refocusing = false
    }

    // Where Tab or Shift+Tab should have taken the focus that it took to this row (null: outside
    // the rows): the next entry's row from a row, the first or last entry's row from outside, and
    // out of the rows past either end. The focus is moved there once the window has done moving it.
    function followFocus() {
        const focused = list.Window.activeFocusItem
        if (focused === list)
            return
        const row = list.rowHolding(focused)
        if (!row && list.keysFellWithTheirRow(focused)) {
            Qt.callLater(list.holdKeys) // qmllint disable type
            return
        }
        // The window lost the keyboard focus (the user switched windows): it gives the keys back to
        // the item that held them, and the list keeps their entry until then.
        if (!focused)
            return
        if (list.rowsLetGoOfKeys(focused, row)) {
            Qt.callLater(list.keepPlaceInNewRows) // qmllint disable type
            return
        }
        const from = list.focusedEntry
        const control = focused as T.Control
        list.focusedEntry = list.entryOf(row)
        list.focusedControl = row ? focused : null
        list.focusedPlace = row ? list.placeInRow(row, focused) : 0
        list.focusedReason = control ? control.focusReason : Qt.OtherFocusReason
        if (list.refocusing || !control || (control.focusReason !== Qt.TabFocusReason
                                            && control.focusReason !== Qt.BacktabFocusReason))
            return
        const forward = control.focusReason === Qt.TabFocusReason
        const wanted = from < 0 ? (forward ? 0 : count - 1) : from + (forward ? 1 : -1)
        if (from >= 0 && list.focusedEntry === from)
            list.showEntry(from)
        else if (from >= 0 && (wanted < 0 || wanted >= count))
            list.refocusLater(row ? focused : null, -1, forward)
        else if ((row || (from >= 0 && list.standsOnPage(focused))) && list.focusedEntry !== wanted)
            // From a row whose neighbour is not built, Tab may also have left the rows for the page.
            list.refocusLater(null, wanted, forward)
        else if (row)
            list.showEntry(wanted)
    }

    function refocusLater(leaving: Item, entry: int, forward: bool) {
        if (!leaving && entry < 0)
            return
        list.refocusFrom = leaving
        list.refocusEntry = entry
        list.refocusForward = forward
        Qt.callLater(list.refocus) // qmllint disable type
    }

    function refocus() {
        list.refocusing = true
        if (list.refocusFrom)
            list.leaveRows(list.refocusFrom, list.refocusForward)
        else if (list.refocusEntry >= 0 && list.refocusEntry < count)
            list.focusEntry(list.refocusEntry, list.refocusForward)
        list.refocusFrom = null
        list.refocusing = false
    }

    // From the model, not from the view's count: the view counts its model only as it builds its
    // first rows, and would build them for the height it had before.
    implicitHeight: (Array.isArray(model) ? model.length : count) * rowHeight
    onBuiltTopChanged: followPart()

    Keys.onTabPressed: event => {
        event.accepted = list.moveHeldKeys(true)
    }
    Keys.onBacktabPressed: event => {
        event.accepted = list.moveHeldKeys(false)
    }

    Connections {
        target: list.Window.window
        function onActiveFocusItemChanged() {
            list.followFocus()
        }
    }

    // While the list holds the keys, each row built may be their entry's.
    Connections {
        target: view.contentItem
        enabled: list.activeFocus
        function onChildrenChanged() {
            Qt.callLater(list.giveKeysBackToRow) // qmllint disable type
        }
    }

    ListView {
        id: view

        y: list.builtTop
        width: list.width
        height: Math.max(0, Math.min(list.builtBottom - list.builtTop, list.builtSpanAtMost))
        interactive: false
        boundsBehavior: Flickable.StopAtBounds
        // The rows beyond the view are built by making the view higher, at once and in order,
        // rather than later one by one.
        cacheBuffer: 0
        // The view moves itself back to its first row when its model changes: it is put back over
        // its part once that change is done.
        onContentYChanged: {
            if (contentY !== originY + list.builtTop)
                Qt.callLater(list.followPart) // qmllint disable type
        }
    }
}
