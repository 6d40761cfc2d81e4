import QtQuick
import Atom 1.0

// The shuffled words of a key phrase in cells the user drags them between. A dragged chip follows
// the pointer by its centre; the chips between its old and new cell slide over by one.
Item {
    id: grid

    readonly property int columns: 5
    readonly property int rows: 2
    readonly property int cellWidth: 88
    readonly property int cellHeight: 40
    // The words as shuffled when filled; chipOrder[cell] is the chip standing in that cell.
    property var chipWords: []
    property var chipOrder: []
    readonly property var orderedWords: chipOrder.map(chip => grid.chipWords[chip])

    signal dragStarted()
    signal dragEnded()
    signal wordMoved()

    // The order first: chips made for the words then start in their cells rather than sliding in.
    function fill(words) {
        const shuffledWords = grid.shuffled(words)
        grid.chipOrder = shuffledWords.map((word, chip) => chip)
        grid.chipWords = shuffledWords
    }

    function clear() {
        grid.chipWords = []
        grid.chipOrder = []
    }

    // Any order can come out, the right one included.
    function shuffled(words) {
        return words.slice().sort(() => Math.random() - 0.5)
    }

    function cellAt(centreX, centreY) {
        const column = Math.max(0, Math.min(grid.columns - 1, Math.floor(centreX / grid.cellWidth)))
        const row = Math.max(0, Math.min(grid.rows - 1, Math.floor(centreY / grid.cellHeight)))
        return Math.min(row * grid.columns + column, grid.chipOrder.length - 1)
    }

    function moveChip(chip, toCell) {
        const fromCell = grid.chipOrder.indexOf(chip)
        if (fromCell < 0 || toCell < 0 || fromCell === toCell)
            return
        const order = grid.chipOrder.slice()
        order.splice(fromCell, 1)
        order.splice(toCell, 0, chip)
        grid.chipOrder = order
        grid.wordMoved()
    }

    implicitWidth: columns * cellWidth
    implicitHeight: rows * cellHeight

    Repeater {
        model: grid.chipWords.length

        WordTag {
            id: chip

            required property int index
            readonly property int cell: grid.chipOrder.indexOf(index)
            property bool dragged: false
            property real dragX: 0
            property real dragY: 0

            objectName: "confirmWord" + index
            word: String(grid.chipWords[index] ?? "")
            width: 80
            height: 32
            z: dragged ? 1 : 0
            x: dragged ? dragX : (cell % grid.columns) * grid.cellWidth + (grid.cellWidth - width) / 2
            y: dragged ? dragY : Math.floor(cell / grid.columns) * grid.cellHeight + (grid.cellHeight - height) / 2

            Behavior on x {
                enabled: !chip.dragged
                NumberAnimation { duration: 200; easing.type: Easing.OutQuad }
            }
            Behavior on y {
                enabled: !chip.dragged
                NumberAnimation { duration: 200; easing.type: Easing.OutQuad }
            }

            MouseArea {
                anchors.fill: parent
                preventStealing: true

                // Mapped before the chip moves: the pointer's position is relative to where it was.
                function follow(mouse) {
                    const point = mapToItem(grid, mouse.x, mouse.y)
                    chip.dragX = point.x - chip.width / 2
                    chip.dragY = point.y - chip.height / 2
                    chip.dragged = true
                    grid.moveChip(chip.index, grid.cellAt(point.x, point.y))
                }

                onPressed: mouse => {
                    follow(mouse)
                    grid.dragStarted()
                }
                onPositionChanged: mouse => follow(mouse)
                onReleased: {
                    chip.dragged = false
                    grid.dragEnded()
                }
                onCanceled: {
                    chip.dragged = false
                    grid.dragEnded()
                }
            }
        }
    }
}
