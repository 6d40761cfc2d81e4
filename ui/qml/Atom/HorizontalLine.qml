import QtQuick
import DesignSystem 1.0

Rectangle {
    implicitHeight: 1
    height: 1
    color: Theme.color.base050
}
