import QtQuick
import DesignSystem 1.0

// The kit's text. Plain by default: its text is mostly the host's or the web's, and markup in such
// text must show as typed and never load anything; a label that composes markup sets the rich format
// itself. The markup helpers escape the text they wrap, so outside text handed to them
// stays text; the result is markup and must not be handed to another helper. A word longer than
// the line (an address, a key left untranslated) breaks where it must instead of running under
// what stands beside it.
Text {
    id: label

    textFormat: Text.PlainText
    font: Theme.font.body
    color: Theme.color.base900
    wrapMode: Text.Wrap
    lineHeightMode: Text.FixedHeight
    lineHeight: Theme.font.lineHeight(font.pixelSize)

    function bold(text) {
        return "<b>" + TextComponents.escaped(text) + "</b>"
    }

    // Named colored rather than color: a function named color would hide the Text's colour property.
    function colored(text, color) {
        return "<font color=\"" + TextComponents.escaped(String(color)) + "\">" + TextComponents.escaped(text) + "</font>"
    }

    function accent(text) {
        return "<font color=\"" + String(Theme.color.red900) + "\"><b>" + TextComponents.escaped(text) + "</b></font>"
    }

    function href(text, link, color) {
        return "<a href=\"" + TextComponents.escaped(link) + "\" style=\"text-decoration: none; color: "
                + TextComponents.escaped(String(color)) + "\">" + TextComponents.escaped(text) + "</a>"
    }

    function link(text, link) {
        console.assert(label.textFormat === Text.RichText, "DSText.link needs textFormat Text.RichText")
        return href(text, link, Theme.color.blue900)
    }

    HoverHandler {
        enabled: label.textFormat === Text.RichText
        cursorShape: label.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
