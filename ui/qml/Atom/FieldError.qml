import QtQuick
import DesignSystem 1.0

// The error text under a field.
DSText {
    font: Theme.font.caption
    color: TextComponents.color.error
}
