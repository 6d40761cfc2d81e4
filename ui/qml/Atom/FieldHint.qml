import QtQuick
import DesignSystem 1.0

// The hint under a field, at its right; hidden while empty.
DSText {
    visible: text !== ""
    horizontalAlignment: Text.AlignRight
    font: Theme.font.caption
    color: TextComponents.color.hint
}
