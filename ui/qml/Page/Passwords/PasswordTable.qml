import QtQuick
import ApiEntities 1.0
import Atom 1.0
import Controller 1.0
import DesignSystem 1.0
import Molecule 1.0

// The saved passwords as a table of site, login and password. The rows are made as they scroll
// into view, so a list of thousands costs only the rows on screen. A password shows as bullets
// until its eye button asks the host for it; the plaintext stays in this table only until the row
// is hidden again or the rows are rebuilt.
DSTableView {
    id: table

    property PasswordsApi api: null
    property string filterText
    // The last list from the host, each entry with its site text worked out once.
    property var entries: []
    // Revealed plaintexts by entry id, for the rows now shown.
    property var revealed: ({})
    // Counts the rebuilds of the rows, so a late answer knows whether its row is still the same.
    property int generation: 0

    readonly property int siteColumnWidth: Math.floor(width * 168 / 680)
    readonly property int loginColumnWidth: Math.floor(width * 168 / 680)
    readonly property int passwordColumnWidth: Math.floor(width * 256 / 680)

    signal moreClicked(var entry, Item button)
    // Any scroll of the rows: the row menu belongs to a place in the table and closes.
    signal scrolled()

    // The site as shown: the first affiliated domain without "https://" and without one final "/".
    function siteText(entry) {
        const domains = entry ? entry.affiliatedDomains : null
        if (!domains || domains.length === 0 || !domains[0])
            return ""
        let site = String(domains[0].name || "")
        if (site.startsWith("https://"))
            site = site.substring("https://".length)
        if (site.endsWith("/"))
            site = site.substring(0, site.length - 1)
        return site
    }

    function rowOf(entry) {
        return {
            "id": entry.id,
            "site": siteText(entry),
            "username": entry.username === undefined || entry.username === null ? "" : String(entry.username),
            "storedIn": entry.storedIn
        }
    }

    // A row shows the first affiliated domain's name and the user name; a missing or null one shows
    // as nothing, but any other that is no text would show as its digits or worse, and leaves the
    // entry out.
    function hasShownSite(domains) {
        if (domains === undefined || domains === null)
            return true
        if (!Array.isArray(domains))
            return false
        return !ReplyShape.isRecord(domains[0]) || ReplyShape.hasType(domains[0].name, "text?")
    }

    readonly property var entryShape: ({
        "username": "text?",
        "affiliatedDomains": table.hasShownSite
    })

    // The host's list as rows. A list that is no list keeps the rows shown; entries that are no
    // records, or of another shape, are left out. Either is reported in one line, without the
    // entries' contents.
    function rowsOf(list) {
        if (!Array.isArray(list)) {
            ReplyShape.reportRefused("Saved-password list", "not a list")
            return null
        }
        return ReplyShape.fitting(list, entryShape, "Saved-password list").map(entry => table.rowOf(entry))
    }

    // Case-sensitive: the search text must stand in the site or the user name as typed.
    function matching(rows, text) {
        if (text === "")
            return rows
        return rows.filter(row => row.site.indexOf(text) !== -1 || row.username.indexOf(text) !== -1)
    }

    function rebuild() {
        revealed = {}
        ++generation
        model = matching(entries, filterText)
    }

    function setList(list) {
        const rows = rowsOf(list)
        if (rows === null)
            return
        entries = rows
        rebuild()
    }

    function load() {
        if (api)
            api.getList(list => {
                if (table)
                    table.setList(list)
            })
    }

    function isRevealed(id) {
        return revealed.hasOwnProperty(id)
    }

    function hide(id) {
        let next = Object.assign({}, revealed)
        delete next[id]
        revealed = next
    }

    // The answer may come after the rows were rebuilt; a password for a row no longer shown is
    // dropped.
    function reveal(id) {
        if (!api)
            return
        const askedIn = generation
        api.show(id, plaintext => {
            if (!table || table.generation !== askedIn)
                return
            if (typeof plaintext !== "string") {
                console.warn("Password answer refused: not a text")
                return
            }
            let next = Object.assign({}, table.revealed)
            next[id] = String(plaintext)
            table.revealed = next
        })
    }

    objectName: "passwordTable"
    visible: hasItems
    // Rows scrolled out are kept for the rows scrolling in.
    reuseItems: true
    model: []
    onFilterTextChanged: rebuild()
    onContentYChanged: scrolled()

    headerModel: [
        DSTableViewHeaderDelegate {
            text: qtApp.i18n("IDS_SETTINGS_SECURITY_KEYS_CREDENTIAL_WEBSITE_LABEL")
            width: table.siteColumnWidth
        },
        DSTableViewHeaderDelegate {
            text: "Login"
            width: table.loginColumnWidth
        },
        DSTableViewHeaderDelegate {
            text: qtApp.i18n("IDS_PASSWORD_MANAGER_PASSWORD_LABEL")
            width: table.passwordColumnWidth
        }
    ]

    rowDelegate: DSTableViewRowDelegate {
        id: cells

        readonly property var entry: modelData
        readonly property bool shown: cells.entry ? table.isRevealed(cells.entry.id) : false

        objectName: "passwordRow"

        Item {
            width: table.siteColumnWidth
            height: 40

            SharedIcon {
                id: globe
                anchors.verticalCenter: parent.verticalCenter
                source: globeIcon
            }

            TableText {
                objectName: "siteText"
                anchors.left: globe.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                height: parent.height
                text: cells.entry ? cells.entry.site : ""
            }
        }

        TableText {
            objectName: "loginText"
            width: table.loginColumnWidth
            height: 40
            text: cells.entry ? cells.entry.username : ""
        }

        Item {
            width: table.passwordColumnWidth
            height: 40

            TableText {
                objectName: "passwordText"
                anchors.left: parent.left
                anchors.right: buttons.left
                anchors.rightMargin: 8
                height: parent.height
                text: cells.shown ? table.revealed[cells.entry.id] : "••••••••••"
                font: cells.shown ? Theme.font.body : Theme.font.bodyLarge
            }

            Row {
                id: buttons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter

                DSRoundButton {
                    objectName: "eyeButton"
                    padding: 4
                    icon.width: 16
                    icon.height: 16
                    icon.source: cells.shown ? Theme.icon.eyeClosed : Theme.icon.eyeOpen
                    // The theme's own picture, untinted: no layer per row.
                    icon.color: "transparent"
                    onClicked: {
                        if (cells.shown)
                            table.hide(cells.entry.id)
                        else
                            table.reveal(cells.entry.id)
                    }
                }

                DSRoundButton {
                    id: moreButton
                    objectName: "moreButton"
                    padding: 4
                    icon.width: 16
                    icon.height: 16
                    contentItem: SharedIcon {
                        source: moreIcon
                    }
                    onClicked: table.moreClicked(cells.entry, moreButton)
                }
            }
        }
    }

    // The tinted icons every row shows, drawn once: a row shows their textures instead of tinting
    // icons of its own, which would cost each row an offscreen layer.
    component SharedIcon: ShaderEffect {
        width: 16
        height: 16
        property var source
    }

    // Draws nothing itself: zero-sized, with a texture of the icon's size.
    component IconTexture: ShaderEffectSource {
        width: 0
        height: 0
        textureSize.width: 16
        textureSize.height: 16
        hideSource: true
    }

    // The tint is a layer effect drawn in the icon's place: the texture takes the box around it,
    // so hiding the box hides the effect too.
    Item {
        id: globeTint
        width: 16
        height: 16

        TintImage {
            anchors.fill: parent
            source: Theme.icon.global
            color: Theme.color.base500
        }
    }

    Item {
        id: moreTint
        width: 16
        height: 16

        TintImage {
            anchors.fill: parent
            source: Theme.icon.moreVertical
            color: Theme.color.base500
        }
    }

    IconTexture {
        id: globeIcon
        sourceItem: globeTint
    }

    IconTexture {
        id: moreIcon
        sourceItem: moreTint
    }

    Listener {
        eventName: "passwordsPrivate.onSavedPasswordsListChanged"
        // The host sends the new list with the event; without one, the table asks for it.
        eventCallback: list => {
            if (Array.isArray(list))
                table.setList(list)
            else
                table.load()
        }
    }

    Component.onCompleted: load()
}
