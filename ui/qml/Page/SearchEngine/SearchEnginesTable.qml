import QtQuick
import ApiEntities 1.0
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0
import Molecule 1.0

// A table of search engines: site, keyword and query URL, and a menu per engine. The rows are the
// engines of sourceModel that the filter text finds; with none, the placeholder stands in its place.
Column {
    id: engineTable

    property var sourceModel: []
    property string filterText: ""
    property string placeholderText
    property SearchEnginesApi api: null
    readonly property var shownEngines: api ? api.filtered(sourceModel, filterText) : sourceModel
    readonly property bool hasItems: shownEngines.length > 0
    readonly property alias view: tableView
    // The engine menu while it is open; it is made when opened and destroyed when closed.
    readonly property var openMenu: menuOpener.lastDialog

    signal editRequested(var engine)

    DialogOpener {
        id: menuOpener
        dialog: Component {
            SearchEngineMenu {}
        }
    }

    DSTableView {
        id: tableView

        // Three texts and the 36 wide menu button share the row.
        readonly property real columnWidth: availableRowWidth / Math.max(columns - 1, 1) - 36

        width: parent ? parent.width : 0
        visible: engineTable.hasItems
        model: engineTable.shownEngines
        headerModel: [
            DSTableViewHeaderDelegate {
                text: qtApp.i18n("IDS_SETTINGS_SECURITY_KEYS_CREDENTIAL_WEBSITE_LABEL")
                width: tableView.columnWidth
            },
            DSTableViewHeaderDelegate {
                text: qtApp.i18n("IDS_SEARCH_ENGINES_EDITOR_KEYWORD_COLUMN")
                width: tableView.columnWidth
            },
            DSTableViewHeaderDelegate {
                text: "Query URL"
                width: tableView.columnWidth
            }
        ]

        rowDelegate: DSTableViewRowDelegate {
            id: engineRow

            readonly property var engine: rowLoader.modelData

            Item {
                width: tableView.columnWidth
                height: 40

                TintImage {
                    id: engineIcon
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    source: engineRow.engine.iconURL ? engineRow.engine.iconURL : Theme.icon.global
                    color: "transparent"
                }

                TableText {
                    objectName: "engineName"
                    anchors.left: engineIcon.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    height: parent.height
                    text: engineRow.engine.displayName
                }
            }

            TableText {
                objectName: "engineKeyword"
                width: tableView.columnWidth
                height: 40
                text: engineRow.engine.keyword
            }

            TableText {
                objectName: "engineUrl"
                width: tableView.columnWidth
                height: 40
                text: engineRow.engine.url
            }

            DSRoundButton {
                id: moreButton
                objectName: "engineMenuButton"
                width: 36
                height: 36
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                icon.source: Theme.icon.moreVertical
                icon.color: Theme.color.base500
                onClicked: {
                    const menu = menuOpener.openPopup(moreButton, { "api": engineTable.api, "engine": engineRow.engine })
                    if (menu)
                        menu.editRequested.connect(engine => engineTable.editRequested(engine))
                }
            }
        }
    }

    Subtext {
        objectName: "enginesPlaceholder"
        visible: !engineTable.hasItems
        topPadding: 12
        text: engineTable.placeholderText
    }
}
