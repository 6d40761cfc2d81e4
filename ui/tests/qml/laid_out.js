// Waits, before a click, for the layout the user would see. A change that shows, hides or
// resizes an item moves its neighbours only as the window lays out its next frame (positioners
// and views place their children then): a click sent before lands where the items stood, often
// on another item. The item and every item above it must be laid out first.

function waitFor(testCase, item) {
    for (let ancestor = item; ancestor; ancestor = ancestor.parent)
        testCase.verify(testCase.waitForItemPolished(ancestor), "laid out before the click")
}

function click(testCase, item) {
    waitFor(testCase, item)
    testCase.mouseClick(item)
}
