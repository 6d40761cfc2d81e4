import QtQuick
import Molecule 1.0

// A showcase card: the kit's card across the page, its widgets 16 from every edge and 16 apart.
SettingsGroup {
    width: parent ? parent.width : 0
    contentLeftMargin: 16
    contentRightMargin: 16
    contentTopMargin: 16
    contentBottomMargin: 16
    contentColumnSpacing: 16
}
