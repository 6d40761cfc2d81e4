import QtQuick
import Atom 1.0
import DesignSystem 1.0

// The grey explanation under a settings group.
DSText {
    width: parent ? parent.width : implicitWidth
    leftPadding: 20
    rightPadding: 20
    bottomPadding: 16
    color: Theme.color.base700
}
