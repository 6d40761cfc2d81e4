import QtQuick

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
    // Rows built beyond each end of the scroller's view: the row that the next Tab reaches, or that
    // a short scroll shows, is there already.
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
        list.keepRowsInOrder()
    }

    // The view appends each row it builds to its children, also a row scrolled in above the others;
    // the keyboard's Tab order follows the children, so they are put back in the rows' order.
    function keepRowsInOrder() {
        const children = view.contentItem.children
        for (let i = 1; i < children.length; ++i) {
            if (children[i].y >= children[i - 1].y)
                continue
            const rows = []
            for (let k = 0; k < children.length; ++k)
                rows.push(children[k])
            rows.sort((a, b) => a.y - b.y)
            for (let k = 1; k < rows.length; ++k)
                rows[k].stackAfter(rows[k - 1])
            return
        }
    }

    // A row that Tab or Backtab gives the keyboard focus to is scrolled into the view, where the rows
    // around it are then built.
    function showFocusedRow() {
        const focused = list.Window.activeFocusItem
        if (!scroller || !focused || (focused.focusReason !== Qt.TabFocusReason
                                      && focused.focusReason !== Qt.BacktabFocusReason))
            return
        let row = focused
        while (row && row.parent !== view.contentItem)
            row = row.parent
        if (!row)
            return
        const top = row.mapToItem(scroller.contentItem, 0, 0).y
        if (top < scroller.contentY)
            scroller.contentY = top
        else if (top + row.height > scroller.contentY + scroller.height)
            scroller.contentY = top + row.height - scroller.height
    }

    implicitHeight: count * rowHeight
    onBuiltTopChanged: followPart()

    Connections {
        target: list.Window.window
        function onActiveFocusItemChanged() {
            list.showFocusedRow()
        }
    }

    ListView {
        id: view

        y: list.builtTop
        width: list.width
        height: list.builtBottom - list.builtTop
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
