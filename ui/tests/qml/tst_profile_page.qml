import QtQuick
import QtTest
import Controller 1.0
import Page.Autofill.KeyPhrase 1.0
import Page.Profile 1.0
import TestLog 1.0

// The profile page against the fake host: sign-in state, its rows, its dialogs and what they send.
TestCase {
    id: testCase
    name: "ProfilePage"
    when: windowShown
    // A TestCase is hidden by default; the page under test must be shown to be clicked.
    visible: true
    width: 800
    height: 900

    KurnoProfilePage {
        id: page
        width: 600
        encryptionApi: Api.encryption
    }

    EncryptionFlowController {
        id: flow
        anchors.fill: parent
        api: Api.encryption
    }

    function settingsCommands(from) {
        return hostFake.sent.slice(from || 0).filter(text => JSON.parse(text).receiver === "settings")
                .map(text => text.replace(/"([A-Za-z]+)_\d+"/g, "\"$1_<n>\""))
    }

    function named(from, name) {
        return settingsCommands(from).filter(text => {
            const data = JSON.parse(text).data
            return data.func_name === name || data.message === name
        })
    }

    function sentNames(from) {
        return settingsCommands(from).map(text => {
            const data = JSON.parse(text).data
            return data.message || data.func_name
        })
    }

    function row(name) {
        const found = findChild(page, name)
        verify(found, name)
        return found
    }

    function control(dialog, name) {
        const found = findChild(dialog.footer, name) || findChild(dialog.contentItem, name)
        verify(found, name)
        return found
    }

    function signIn(email, verified) {
        hostFake.setReply("SyncSetupGetStoredAccounts", JSON.stringify([[{ "email": email, "isVerified": verified }]]))
        hostFake.pushEvent("sync-status-changed", '[{"signedIn":true}]')
        tryCompare(Api.profile, "email", email)
    }

    function signOut() {
        hostFake.pushEvent("sync-status-changed", '[{"signedIn":false}]')
        tryVerify(() => !Api.profile.isLoggedIn)
    }

    // The boxes asked for their preferences when the page was made; the host pushes new values.
    function pushPreference(key, jsonValue) {
        hostFake.exec(JSON.stringify({ "receiver": "prefs", "data": { "type": "preferenceResponse",
                                       "callback_id": key, "args": [JSON.parse(jsonValue)] } }))
    }

    function firePasswordSync() {
        if (Api.sync.passwordsTimer.running) {
            Api.sync.passwordsTimer.stop()
            Api.sync.passwordsTimer.triggered()
        }
    }

    function openDialog(rowName, dialogName) {
        tryVerify(() => page[dialogName] !== null, 20000, "the dialog is made in the background")
        // The rows move when the sign-in state changes; the click goes where the row ends up.
        waitForItemPolished(row(rowName).parent)
        mouseClick(row(rowName))
        tryVerify(() => page[dialogName].opened, 20000)
        return page[dialogName]
    }

    function init() {
        hostFake.clear()
        signOut()
        Api.profile.isEmailVerified = false
        Api.sync.passwordsTimer.stop()
        Api.notification.hideCurrentMessage()
        LogProbe.clear()
    }

    function cleanup() {
        Api.navigation.closeAllDialogs()
        wait(0)
    }

    readonly property var rowNames: ["profileBannerRow", "profileInvitationRow", "profileAccountRow",
        "profileVerificationRow", "profileImportRow", "profileManageSyncRow", "profileRemoveDataRow",
        "profileResetPasswordRow", "profileLogOutRow", "profileDeleteRow"]

    // "v" visible and enabled, "d" visible and disabled, "-" hidden; in row order.
    function rowStates() {
        return rowNames.map(name => {
            const item = row(name)
            return !item.visible ? "-" : item.enabled ? "v" : "d"
        }).join("")
    }

    function test_sign_in_data() {
        return [
            { tag: "unverified account", start: "out", status: '[{"signedIn":true}]',
              accounts: '[[{"email":"Ann@x.org","isVerified":false}]]', email: "Ann@x.org", verified: false,
              rows: "--vvvdddvv", requests: ["SyncSetupGetSyncStatus", "SyncSetupGetStoredAccounts"] },
            { tag: "verified account", start: "out", status: '[{"signedIn":true}]',
              accounts: '[[{"email":"bo@x.org","isVerified":true}]]', email: "bo@x.org", verified: true,
              rows: "--v-vvvvvv", requests: ["SyncSetupGetSyncStatus", "SyncSetupGetStoredAccounts"] },
            { tag: "signed out", start: "out", status: '[{"signedIn":false}]', accounts: null, email: "",
              verified: false, rows: "vv--v-----", requests: ["SyncSetupGetSyncStatus"] },
            { tag: "null status while signed in", start: "in", status: "[null]",
              accounts: '[[{"email":"Ann@x.org","isVerified":true}]]', email: "Ann@x.org", verified: true,
              rows: "--v-vvvvvv", requests: ["SyncSetupGetSyncStatus", "SyncSetupGetStoredAccounts"] },
            { tag: "empty account list", start: "in", status: '[{"signedIn":true}]', accounts: "[[]]",
              email: "first@x.org", verified: false, rows: "--vvvdddvv",
              requests: ["SyncSetupGetSyncStatus", "SyncSetupGetStoredAccounts"] },
            { tag: "failure reply", start: "in", status: null, accounts: null, email: "first@x.org",
              verified: false, rows: "--vvvdddvv", requests: ["SyncSetupGetSyncStatus"] },
        ]
    }

    function test_sign_in(data) {
        if (data.start === "in")
            signIn("first@x.org", false)
        hostFake.clear()
        if (data.status === null)
            hostFake.setFailure("SyncSetupGetSyncStatus", '["offline"]')
        else
            hostFake.setReply("SyncSetupGetSyncStatus", data.status)
        if (data.accounts !== null)
            hostFake.setReply("SyncSetupGetStoredAccounts", data.accounts)
        Api.profile.requestSignInData()
        tryVerify(() => sentNames().length === data.requests.length)
        wait(10)
        compare(sentNames(), data.requests)
        compare(Api.profile.email, data.email)
        compare(Api.profile.isEmailVerified, data.verified)
        compare(rowStates(), data.rows)
        const account = row("profileAccountRow")
        if (account.visible) {
            compare(account.text, data.email)
            compare(account.textFormat, Text.PlainText)
            compare(account.description, data.verified ? "" : "Unverified account")
            compare(findChild(row("profileAvatar"), "glyph").text, data.email[0].toUpperCase())
        }
    }

    // The host's reply to the account request is let through only once the request has gone out.
    function answerAccounts(accounts) {
        hostFake.hold("SyncSetupGetStoredAccounts")
        hostFake.setReply("SyncSetupGetStoredAccounts", accounts)
        hostFake.pushEvent("sync-status-changed", '[{"signedIn":true}]')
        LogProbe.clear()
        hostFake.releaseHeld()
    }

    // An account list of the wrong shape costs the log one line and leaves the account as it was;
    // the next good list still shows.
    function test_stored_accounts_of_the_wrong_shape_data() {
        const refused = "warning: Stored-account list refused: "
        const misshapen = refused + "its first account is of the wrong shape"
        return [
            { tag: "no list", accounts: "[5]", log: refused + "not a list" },
            { tag: "a null for the list", accounts: "[null]", log: refused + "not a list" },
            { tag: "no arguments", accounts: "[]", log: refused + "not a list" },
            { tag: "a record for the list", accounts: '[{"email":"eve@x.org","isVerified":true}]', log: refused + "not a list" },
            { tag: "a null account", accounts: "[[null]]", log: misshapen },
            { tag: "a number for the account", accounts: "[[5]]", log: misshapen },
            { tag: "no e-mail", accounts: '[[{"isVerified":true}]]', log: misshapen },
            { tag: "a number for the e-mail", accounts: '[[{"email":123,"isVerified":true}]]', log: misshapen },
            { tag: "a text for verified", accounts: '[[{"email":"eve@x.org","isVerified":"yes"}]]', log: misshapen },
            { tag: "a bad account after the first", accounts: '[[{"email":"eve@x.org","isVerified":true},null]]',
              email: "eve@x.org", verified: true },
            { tag: "well shaped", accounts: '[[{"email":"eve@x.org","isVerified":true}]]', email: "eve@x.org", verified: true },
        ]
    }

    function test_stored_accounts_of_the_wrong_shape(data) {
        signIn("first@x.org", false)
        answerAccounts(data.accounts)
        compare(LogProbe.messages, data.log ? [data.log] : [])
        compare(Api.profile.email, data.email || "first@x.org")
        compare(Api.profile.isEmailVerified, data.verified === true)
        hostFake.clear()
        signIn("next@x.org", true)
        compare(row("profileAccountRow").text, "next@x.org")
    }

    // Only a text can be the e-mail address typed to confirm a deletion.
    function test_an_email_that_is_no_text_never_confirms_a_deletion_data() {
        return [
            { tag: "the number 123", email: 123, confirms: false },
            { tag: "the text 123", email: "123", confirms: true },
        ]
    }

    function test_an_email_that_is_no_text_never_confirms_a_deletion(data) {
        answerAccounts(JSON.stringify([[{ "email": data.email, "isVerified": true }]]))
        verify(Api.profile.isLoggedIn)
        tryVerify(() => page.deleteProfileDialog !== null, 20000)
        const dialog = page.deleteProfileDialog
        dialog.open()
        tryVerify(() => dialog.opened, 20000)
        const field = control(dialog, "emailConfirmField")
        const confirm = control(dialog, "emailConfirmButton")
        compare(control(dialog, "emailUnknownText").visible, !data.confirms)
        const before = hostFake.sent.length
        field.text = "123"
        compare(confirm.enabled, data.confirms)
        dialog.tryConfirm()
        tryVerify(() => dialog.visible === !data.confirms)
        compare(sentNames(before), data.confirms ? ["deleteProfile"] : [])
    }

    function test_turn_on_sync_and_resend_send_their_clicks() {
        mouseClick(findChild(row("profileInvitationRow"), "turnOnSyncButton"))
        signIn("ann@x.org", false)
        const resend = findChild(row("profileVerificationRow"), "resendEmailButton")
        const mark = findChild(row("profileVerificationRow"), "resendEmailSentMark")
        verify(resend.visible && !mark.visible)
        mouseClick(resend)
        verify(!resend.visible && mark.visible)
        compare(mark.text, "✓")
        compare(settingsCommands().filter(text => JSON.parse(text).data.type === "buttonClick"), [
            '{"data":{"func_name":"turnOnSync","type":"buttonClick"},"receiver":"settings"}',
            '{"data":{"func_name":"resendEmail","type":"buttonClick"},"receiver":"settings"}'])
        page.verificationEmailSent = false
    }

    function test_sign_out_closes_profile_dialogs_without_their_reject_action_data() {
        return [
            { tag: "sync", row: "profileManageSyncRow", dialog: "syncDialog", stays: false },
            { tag: "remove data", row: "profileRemoveDataRow", dialog: "removeDataDialog", stays: false },
            { tag: "reset password", row: "profileResetPasswordRow", dialog: "resetPasswordDialog", stays: false },
            { tag: "log out", row: "profileLogOutRow", dialog: "logOutDialog", stays: false },
            { tag: "delete profile", row: "profileDeleteRow", dialog: "deleteProfileDialog", stays: false },
            { tag: "import", row: "profileImportRow", dialog: "importDialog", stays: true },
        ]
    }

    function test_sign_out_closes_profile_dialogs_without_their_reject_action(data) {
        signIn("ann@x.org", true)
        const dialog = openDialog(data.row, data.dialog)
        let rejected = false
        const onRejected = () => rejected = true
        dialog.rejected.connect(onRejected)
        const before = hostFake.sent.length
        signOut()
        tryVerify(() => dialog.visible === data.stays)
        wait(0)
        dialog.rejected.disconnect(onRejected)
        verify(!rejected)
        compare(sentNames(before), [])
    }

    function test_password_encryption_question_closes_on_sign_out() {
        signIn("ann@x.org", true)
        tryVerify(() => page.passwordEncryptionDialog !== null)
        page.passwordEncryptionDialog.open()
        tryVerify(() => page.passwordEncryptionDialog.opened, 20000)
        const before = hostFake.sent.length
        signOut()
        tryVerify(() => !page.passwordEncryptionDialog.visible)
        compare(sentNames(before), [])
    }

    function test_email_confirmation_data() {
        return [
            { tag: "remove data", row: "profileRemoveDataRow", dialog: "removeDataDialog", click: "removeDataFromServer" },
            { tag: "delete profile", row: "profileDeleteRow", dialog: "deleteProfileDialog", click: "deleteProfile" },
        ]
    }

    function test_email_confirmation(data) {
        signIn("Ann@x.org", true)
        const dialog = openDialog(data.row, data.dialog)
        const field = control(dialog, "emailConfirmField")
        const confirm = control(dialog, "emailConfirmButton")
        compare(field.hint, "Ann@x.org")
        verify(!confirm.enabled, "nothing typed yet")
        field.text = "ann@x.org"
        verify(confirm.enabled)
        mouseClick(confirm)
        compare(field.error, "Please enter a valid email")
        verify(field.hasError)
        verify(!confirm.enabled)
        verify(dialog.visible)
        field.text = "Ann@x.or"
        compare(field.error, "")
        verify(confirm.enabled)
        field.text = "Ann@x.org"
        const before = hostFake.sent.length
        mouseClick(confirm)
        tryVerify(() => !dialog.visible)
        compare(settingsCommands(before),
                ['{"data":{"func_name":"' + data.click + '","type":"buttonClick"},"receiver":"settings"}'])
        compare(field.text, "", "cleared once hidden")
    }

    // A field emptied again never confirms; signed in with an empty account list the address is
    // unknown: the dialog says so and nothing typed confirms.
    function test_empty_confirmation_never_confirms_data() {
        return [
            { tag: "remove data, address known", dialog: "removeDataDialog", email: "ann@x.org" },
            { tag: "delete profile, address known", dialog: "deleteProfileDialog", email: "ann@x.org" },
            { tag: "remove data, address unknown", dialog: "removeDataDialog", email: "" },
            { tag: "delete profile, address unknown", dialog: "deleteProfileDialog", email: "" },
        ]
    }

    function test_empty_confirmation_never_confirms(data) {
        hostFake.setReply("SyncSetupGetStoredAccounts", data.email === "" ? "[[]]"
                          : JSON.stringify([[{ "email": data.email, "isVerified": true }]]))
        hostFake.pushEvent("sync-status-changed", '[{"signedIn":true}]')
        tryVerify(() => Api.profile.isLoggedIn)
        tryCompare(Api.profile, "email", data.email)
        tryVerify(() => page[data.dialog] !== null, 20000)
        const dialog = page[data.dialog]
        dialog.open()
        tryVerify(() => dialog.opened, 20000)
        const field = control(dialog, "emailConfirmField")
        const confirm = control(dialog, "emailConfirmButton")
        compare(control(dialog, "emailUnknownText").visible, data.email === "")
        const before = hostFake.sent.length
        field.forceActiveFocus()
        keyClick(Qt.Key_A)
        compare(confirm.enabled, data.email !== "", "a typed character")
        keyClick(Qt.Key_Backspace)
        compare(field.text, "")
        verify(!confirm.enabled, "the field is empty again")
        mouseClick(confirm)
        verify(dialog.visible)
        compare(settingsCommands(before), [])
    }

    Component {
        id: freshPage
        KurnoProfilePage {
            width: 600
            encryptionApi: Api.encryption
        }
    }

    // The dialogs are made in the background: a click that comes first must still open its dialog.
    function test_a_row_clicked_before_its_dialog_is_made_opens_it() {
        signIn("ann@x.org", true)
        const fresh = createTemporaryObject(freshPage, testCase)
        verify(fresh.resetPasswordDialog === null, "not made yet")
        const freshRow = findChild(fresh, "profileResetPasswordRow")
        verify(freshRow)
        freshRow.clicked()
        verify(fresh.resetPasswordDialog !== null)
        tryVerify(() => fresh.resetPasswordDialog.opened, 20000)
        fresh.resetPasswordDialog.close()
    }

    function test_reset_password_tells_where_the_link_went() {
        signIn("ann@x.org", true)
        let dialog = openDialog("profileResetPasswordRow", "resetPasswordDialog")
        const before = hostFake.sent.length
        mouseClick(control(dialog, "resetPasswordButton"))
        compare(control(dialog, "resetPasswordText").text,
                "Check your email ann@x.org for a link to reset password. If you can’t find the email, please check your spam folder")
        verify(!control(dialog, "resetPasswordCancelButton").visible)
        mouseClick(control(dialog, "resetPasswordOkButton"))
        tryVerify(() => !dialog.visible)
        compare(settingsCommands(before), ['{"data":{"func_name":"resetPassword","type":"buttonClick"},"receiver":"settings"}'])
        dialog = openDialog("profileResetPasswordRow", "resetPasswordDialog")
        verify(control(dialog, "resetPasswordButton").visible, "each show starts again")
    }

    function test_log_out_sends_its_click_on_accept_only() {
        signIn("ann@x.org", true)
        let dialog = openDialog("profileLogOutRow", "logOutDialog")
        const before = hostFake.sent.length
        mouseClick(control(dialog, "logOutCancelButton"))
        tryVerify(() => !dialog.visible)
        dialog = openDialog("profileLogOutRow", "logOutDialog")
        mouseClick(control(dialog, "logOutButton"))
        tryVerify(() => !dialog.visible)
        compare(settingsCommands(before), ['{"data":{"func_name":"logOut","type":"buttonClick"},"receiver":"settings"}'])
    }

    readonly property string sources: JSON.stringify([[
        { "name": "Firefox", "profileName": "default", "index": 0, "history": true, "favorites": true,
          "passwords": false, "search": false, "autofillFormData": false },
        { "name": "<b>Chromium</b><img src=\"http://127.0.0.1:9/x.png\">", "profileName": "", "index": 1,
          "history": false, "favorites": true, "passwords": true, "search": true, "autofillFormData": true },
        { "name": "Bookmarks file", "profileName": "", "index": 2, "history": false, "favorites": true,
          "passwords": false, "search": false, "autofillFormData": false }
    ]])

    function test_import_data() {
        return [
            { tag: "first source", source: 0, shown: "vv---",
              sent: ['{"data":{"args":[0,{"import_dialog_autofill_form_data":false,"import_dialog_bookmarks":true,"import_dialog_history":false,"import_dialog_saved_passwords":true,"import_dialog_search_engine":false}],"message":"importData","type":"webMessageCall"},"receiver":"settings"}'] },
            { tag: "second source", source: 1, shown: "-vvvv",
              sent: ['{"data":{"args":[1,{"import_dialog_autofill_form_data":false,"import_dialog_bookmarks":true,"import_dialog_history":false,"import_dialog_saved_passwords":true,"import_dialog_search_engine":false}],"message":"importData","type":"webMessageCall"},"receiver":"settings"}'] },
            { tag: "bookmarks file", source: 2, shown: "-v---",
              sent: ['{"data":{"args":[],"message":"importFromBookmarksFile","type":"webMessageCall"},"receiver":"settings"}'] },
        ]
    }

    function test_import(data) {
        pushPreference("import_dialog_history", "false")
        pushPreference("import_dialog_bookmarks", "true")
        pushPreference("import_dialog_saved_passwords", "true")
        pushPreference("import_dialog_search_engine", "false")
        pushPreference("import_dialog_autofill_form_data", "false")
        hostFake.setReply("initializeImportDialog", sources)
        const dialog = openDialog("profileImportRow", "importDialog")
        tryVerify(() => dialog.sources.length === 3)
        const combo = control(dialog, "importSourceCombo")
        compare(combo.currentIndex, 0)
        compare(dialog.sourceLabels, ["Firefox - default", "<b>Chromium</b><img src=\"http://127.0.0.1:9/x.png\">", "Bookmarks file"])
        combo.currentIndex = data.source
        const boxes = ["importHistoryBox", "importFavoritesBox", "importPasswordsBox", "importSearchBox", "importAutofillBox"]
        compare(boxes.map(name => control(dialog, name).visible ? "v" : "-").join(""), data.shown)
        const before = hostFake.sent.length
        mouseClick(control(dialog, "importButton"))
        tryVerify(() => !dialog.visible)
        compare(settingsCommands(before), data.sent)
    }

    function test_import_reject_restores_the_boxes() {
        pushPreference("import_dialog_history", "true")
        hostFake.setReply("initializeImportDialog", sources)
        const dialog = openDialog("profileImportRow", "importDialog")
        const history = control(dialog, "importHistoryBox")
        tryVerify(() => history.visible, 5000, "shown once the host lists a source that offers history")
        verify(history.checked)
        // The column places the box once it shows; a click before that lands elsewhere.
        waitForItemPolished(history.parent)
        mouseClick(history)
        verify(!history.checked)
        const before = hostFake.sent.length
        keyClick(Qt.Key_Escape)
        tryVerify(() => !dialog.visible)
        verify(history.checked)
        compare(sentNames(before), [], "the dialog writes no preference")
    }

    // The import goes by the source's place in the host's list, so a reply that is no list, or a
    // list with a source of the wrong shape, offers none; the next show asks again and shows a
    // good list.
    function test_import_sources_of_the_wrong_shape_data() {
        const firefox = '{"name":"Firefox","profileName":"default","index":0,"history":true,"favorites":true,'
                        + '"passwords":false,"search":false,"autofillFormData":false}'
        const file = '{"name":"Bookmarks file","profileName":"","index":1,"history":false,"favorites":true,'
                     + '"passwords":false,"search":false,"autofillFormData":false}'
        const refused = "warning: Import-source list refused: 1 entries of the wrong shape"
        const notAList = "warning: Import-source list refused: not a list"
        return [
            { tag: "a record for the list", sources: "[" + firefox + "]", log: notAList },
            { tag: "a text for the list", sources: '["Firefox"]', log: notAList },
            { tag: "a null for the list", sources: "[null]", log: notAList },
            { tag: "no arguments", sources: "[]", log: notAList },
            { tag: "a null source", sources: "[[null," + firefox + "," + file + "]]", log: refused },
            { tag: "a number for a source", sources: "[[" + firefox + ",5," + file + "]]", log: refused },
            { tag: "no name", sources: '[[{"profileName":"x","history":true},' + file + "]]", log: refused },
            { tag: "a number for the name", sources: '[[{"name":7,"profileName":""},' + file + "]]", log: refused },
            { tag: "a number for the profile", sources: '[[{"name":"Edge","profileName":2},' + file + "]]", log: refused },
            { tag: "well shaped", sources: "[[" + firefox + "," + file + "]]", labels: ["Firefox - default", "Bookmarks file"] },
        ]
    }

    function test_import_sources_of_the_wrong_shape(data) {
        hostFake.hold("initializeImportDialog")
        hostFake.setReply("initializeImportDialog", data.sources)
        let dialog = openDialog("profileImportRow", "importDialog")
        LogProbe.clear()
        hostFake.releaseHeld()
        compare(LogProbe.messages, data.log ? [data.log] : [])
        compare(dialog.sourceLabels, data.labels || [])
        compare(control(dialog, "importSourceCombo").currentIndex, data.labels ? 0 : -1)
        const before = hostFake.sent.length
        mouseClick(control(dialog, "importButton"))
        tryVerify(() => !dialog.visible)
        compare(sentNames(before).length, data.labels ? 1 : 0, "an import only from a source shown")
        hostFake.clear()
        hostFake.setReply("initializeImportDialog", sources)
        dialog = openDialog("profileImportRow", "importDialog")
        tryVerify(() => dialog.sources.length === 3)
        compare(dialog.sourceLabels[0], "Firefox - default")
        dialog.reject()
    }

    function datatypes(members) {
        return '{"data":{"args":["SyncSetupSetDatatypes_<n>",' + JSON.stringify(JSON.stringify({ "sync": members }))
               + '],"message":"SyncSetupSetDatatypes","type":"webMessageCall"},"receiver":"settings"}'
    }

    function openSync(passwords) {
        signIn("ann@x.org", true)
        pushPreference("sync.bookmarks", "true")
        pushPreference("sync.tabs", "false")
        pushPreference("sync.typed_urls", "true")
        pushPreference("sync.passwords", passwords ? "true" : "false")
        const dialog = openDialog("profileManageSyncRow", "syncDialog")
        tryVerify(() => control(dialog, "syncBookmarksBox").checked)
        control(dialog, "syncPasswordsBox").checked = passwords
        return dialog
    }

    function test_sync_without_passwords_sends_four_types_and_closes() {
        const dialog = openSync(false)
        const before = hostFake.sent.length
        mouseClick(control(dialog, "syncSaveButton"))
        tryVerify(() => !dialog.visible)
        compare(settingsCommands(before), [datatypes({ "bookmarks": true, "tabs": false, "typed_urls": true, "passwords": false })])
    }

    function test_sync_with_passwords_data() {
        return [
            { tag: "ENABLED", status: "ENABLED", shown: "", extra: [{ "passwords": true }], syncs: 1, log: "",
              note: "debug: Sync: password sync enabled with encryption. KeyPhrase already known" },
            { tag: "DISABLED", status: "DISABLED", shown: "passwordEncryptionDialog", extra: [], syncs: 0, log: "" },
            { tag: "INVALID", status: "INVALID", shown: "enterKeyPhraseDialog", extra: [], syncs: 0, log: "" },
            { tag: "unexpected", status: "BOGUS", shown: "", extra: [], syncs: 0,
              log: "critical: Unprocessed encryption status: BOGUS" },
        ]
    }

    function shownDialog() {
        if (page.passwordEncryptionDialog && page.passwordEncryptionDialog.visible)
            return page.passwordEncryptionDialog.objectName
        const shown = flow.dialogs.filter(dialog => dialog.visible)
        return shown.length > 0 ? shown[0].objectName : ""
    }

    function test_sync_with_passwords(data) {
        const dialog = openSync(true)
        hostFake.setReply("getEncryptionStatus", JSON.stringify([data.status]))
        const before = hostFake.sent.length
        LogProbe.clear()
        mouseClick(control(dialog, "syncSaveButton"))
        tryVerify(() => !dialog.visible)
        tryCompare(testCase, "shownDialogName", data.shown)
        firePasswordSync()
        const expected = [datatypes({ "bookmarks": true, "tabs": false, "typed_urls": true })]
                         .concat(data.extra.map(members => datatypes(members)))
        compare(named(before, "SyncSetupSetDatatypes"), expected)
        compare(named(before, "getEncryptionStatus"),
                ['{"data":{"args":["getEncryptionStatus_<n>"],"func_name":"getEncryptionStatus","type":"functionCall"},"receiver":"settings"}'])
        compare(named(before, "syncPasswords").length, data.syncs)
        compare(LogProbe.messages.filter(line => line.startsWith("critical: ")), data.log ? [data.log] : [])
        compare(LogProbe.messages.some(line => line === data.note), data.note !== undefined)
    }

    readonly property string shownDialogName: shownDialog()

    function test_encryption_question_answers_data() {
        return [
            { tag: "box cleared: plain password sync", keepBox: false, sent: ["SyncSetupSetDatatypes", "syncPasswords"] },
            { tag: "box checked: new key phrase", keepBox: true, sent: ["generateWordsForKeyPhrase"] },
        ]
    }

    function test_encryption_question_answers(data) {
        const dialog = openSync(true)
        hostFake.setReply("getEncryptionStatus", '["DISABLED"]')
        mouseClick(control(dialog, "syncSaveButton"))
        const question = page.passwordEncryptionDialog
        tryVerify(() => question.opened, 20000)
        const box = control(question, "enhancedEncryptionBox")
        verify(box.checked, "checked on every show")
        keyClick(Qt.Key_Escape)
        verify(question.visible, "Escape does not close it")
        if (!data.keepBox)
            mouseClick(box)
        const before = hostFake.sent.length
        mouseClick(control(question, "passwordEncryptionSyncButton"))
        tryVerify(() => !question.visible)
        firePasswordSync()
        compare(sentNames(before), data.sent)
    }

    function test_sync_waits_for_the_encryption_status() {
        const dialog = openSync(true)
        hostFake.hold("getEncryptionStatus")
        hostFake.setReply("getEncryptionStatus", '["ENABLED"]')
        const save = control(dialog, "syncSaveButton")
        mouseClick(save)
        verify(save.loading)
        verify(!control(dialog, "syncCancelButton").enabled)
        keyClick(Qt.Key_Escape)
        mouseClick(testCase, 5, 5)
        wait(0)
        verify(dialog.visible, "neither Escape nor a press outside closes it")
        verify(save.loading)
        const before = hostFake.sent.length
        Api.navigation.closeAllDialogs()
        tryVerify(() => !dialog.visible)
        verify(!save.loading)
        hostFake.releaseHeld()
        wait(0)
        firePasswordSync()
        compare(sentNames(before), [], "a late answer switches nothing on")
    }
}
