import QtQuick

// The placeholder of a text editor: fills the editor it sits in, inside the editor's paddings.
DSText {
    // A TextInput or a TextEdit: the two share no type that has the paddings.
    readonly property var editor: parent
    x: editor ? editor.leftPadding : 0
    y: editor ? editor.topPadding : 0
    width: editor ? editor.width - editor.leftPadding - editor.rightPadding : implicitWidth
    height: editor ? editor.height - editor.topPadding - editor.bottomPadding : implicitHeight
    verticalAlignment: Text.AlignTop
    color: TextComponents.color.placeholder
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
}
