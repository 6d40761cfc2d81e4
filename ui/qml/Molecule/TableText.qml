import QtQuick
import Atom 1.0
import DesignSystem 1.0

// A table cell's text: one line, cut at the right. Cells show sites and user names, so the text
// is never read as markup.
DSText {
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
    color: Theme.color.base700
}
