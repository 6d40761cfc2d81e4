// The autofill section as a browser drives it: the host answers the pages' requests, the test clicks
// and reads by object name in process and looks at the window through the X server. Runs after the
// thread-layout tests of this program, in the same library instance.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVariant>
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>

#include "ui/tests/artifacts.h"
#include "ui/tests/long_list_check.h"
#include "ui/tests/loopback_listener.h"
#include "ui/tests/output_capture.h"
#include "ui/tests/test_host.h"
#include "ui/tests/title_lines.h"
#include "ui/tests/ui_probe.h"
#include "ui/tests/x11_window_probe.h"

namespace kurno::qt::testing {
namespace {

using nlohmann::json;

std::string marked(const LoopbackListener& server, const std::string& text) {
    return "<img src=\"http://127.0.0.1:" + std::to_string(server.port()) + "/x.png\"><b>" + text + "</b>";
}

// The lambda captures args by reference and moves from it, so configure must run the lambda before
// setReply returns.
void setReply(const std::string& name, json args) {
    host().configure([&](HostFixtures& fixtures) { fixtures.setReply(name, std::move(args)); });
}

// Makes the host answer this function with a failure whose only argument is the string refused.
void setFailure(const std::string& name) {
    host().configure([&](HostFixtures& fixtures) { fixtures.setFailure(name, json::array({"refused"})); });
}

QObject* find(const char* objectName) {
    return UiProbe::find(QString::fromLatin1(objectName));
}

// True once the named object exists and its text property equals text exactly. While the object is
// not yet created, the predicate stays false and the wait goes on.
bool waitForText(const char* objectName, const std::string& text) {
    return UiProbe::waitUntil([&] {
        QObject* object = find(objectName);
        return object && object->property("text").toString().toStdString() == text;
    });
}

// Reads pageStack's current item on the GUI thread. Returns an empty name when the stack or its
// current item is missing.
std::string currentPage() {
    std::string name;
    UiProbe::onGui([&] {
        QObject* stack = find("pageStack");
        auto* item = stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
        if (item) name = item->objectName().toStdString();
    });
    return name;
}

bool waitForPage(const std::string& name) {
    return UiProbe::waitUntil([&] { return currentPage() == name; });
}

// The menu entry brings its section back to the top of the stack.
void popToSection() {
    UiProbe::click(QStringLiteral("autofillEntry"));
    // The wait's result is not checked here; tests that depend on the section page call
    // waitForPage("sections") themselves.
    UiProbe::waitUntil([] { return currentPage() == "sections"; });
}

// Sends the same command the host would send: a settings functionCall to navigateTo with the path
// as its only argument.
void navigateTo(const char* path) {
    exec({{"receiver", "settings"},
          {"data", {{"type", "functionCall"}, {"func_name", "navigateTo"}, {"args", {path}}}}});
}

// Clicks the opener, then the menu item unless item is null, and waits for the dialog's opened
// property. Returns false as soon as a click fails or the wait gives up.
bool openDialog(const char* opener, const char* item, const char* dialog) {
    if (!UiProbe::click(QString::fromLatin1(opener))) return false;
    if (item && !UiProbe::click(QString::fromLatin1(item))) return false;
    return UiProbe::waitUntil([&] { return find(dialog) && find(dialog)->property("opened").toBool(); });
}

// close runs on the GUI thread. A dialog that was never created, or that is now invisible, counts
// as closed.
void closeDialog(const char* dialog) {
    UiProbe::onGui([&] {
        if (QObject* popup = find(dialog)) QMetaObject::invokeMethod(popup, "close");
    });
    UiProbe::waitUntil([&] { return !find(dialog) || !find(dialog)->property("visible").toBool(); });
}

// Counts the sent commands that ask for a plaintext password in the given mode, which is the
// call's second argument. After one refused edit, for example, EDIT counts 1.
int countPasswordRequests(const char* mode) {
    const std::vector<std::string> sent = host().commands();
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const std::string& command) {
        const json data = json::parse(command)["data"];
        return data.value("func_name", "") == "passwordsPrivate.requestPlaintextPassword" &&
               data["args"][1] == mode;
    }));
}

// Both secrets are looked for by exact substring in logs and captured streams, so they must differ
// from every other text the pages show.
const std::string kSecret = "Pl41n-t3xt-s3cret-9d1c";
const std::string kNewSecret = "N3w-pl41n-t3xt-4a7e";

// Gives each list on the three pages one entry whose shown texts are marked markup. It also adds
// the country and address-component data that the address dialog reads, and turns on both autofill
// preferences. Each reply is the array of arguments passed back, with the list as its first
// element.
void answerWithOneOfEach(const LoopbackListener& server) {
    const std::string site = marked(server, "site");
    setReply(
        "passwordsPrivate.getSavedPasswordList",
        json::array({json::array({{{"id", 1},
                                   {"username", marked(server, "user")},
                                   {"affiliatedDomains", json::array({{{"name", "https://" + site + "/"}}})},
                                   {"storedIn", "DEVICE"}}})}));
    setReply("passwordsPrivate.getPasswordExceptionList",
             json::array({json::array({{{"id", 5}, {"urls", {{"shown", marked(server, "never")}}}}})}));
    setReply("autofillPrivate.getCreditCardList",
             json::array({json::array({{{"guid", "c1"},
                                        {"name", "Ann"},
                                        {"cardNumber", "4111"},
                                        {"expirationMonth", "04"},
                                        {"expirationYear", "2031"},
                                        {"metadata", {{"summaryLabel", marked(server, "card")}}}}})}));
    setReply("autofillPrivate.getAddressList",
             json::array({json::array(
                 {{{"guid", "a1"},
                   {"fields", json::array({{{"type", "ADDRESS_HOME_COUNTRY"}, {"value", "DE"}}})},
                   {"metadata",
                    {{"summaryLabel", marked(server, "address")}, {"summarySublabel", ", Berlin"}}}}})}));
    setReply("autofillPrivate.getCountryList",
             json::array({json::array({{{"name", "Germany"}, {"countryCode", "DE"}}})}));
    setReply(
        "autofillPrivate.getAddressComponents",
        json::array({{{"components", json::array({{{"row", json::array({{{"field", "ADDRESS_HOME_CITY"},
                                                                         {"fieldName", "City"}}})}}})}}}));
    setReply("autofillPrivate.saveAddress", json::array());
    host().configure([](HostFixtures& fixtures) {
        fixtures.setPreference("autofill.profile_enabled", true);
        fixtures.setPreference("autofill.credit_card_enabled", true);
    });
}

// textFormat 0 is Text.PlainText, so any markup is shown as typed characters and not rendered.
// find cannot return null here, because waitForText has already seen the object.
bool showsPlainText(const char* objectName, const std::string& text) {
    if (!waitForText(objectName, text)) return false;
    return find(objectName)->property("textFormat").toInt() == 0;
}

class AutofillPages : public ::testing::Test {
protected:
    // Runs once for the whole suite: every later click and X grab needs the settings window to be
    // shown, so this waits until it is exposed.
    static void SetUpTestSuite() {
        host().ui().ShowSettingsFor(0);
        ASSERT_TRUE(UiProbe::waitUntil([] {
            QQuickWindow* window = UiProbe::settingsWindow();
            return window && window->isExposed();
        }));
    }
    // Clears the host's records so that command and log counts start at this test.
    void SetUp() override { host().clearRecords(); }
    // Returns to the section page so that the next test starts from the same place.
    void TearDown() override { popToSection(); }

    // gtest builds a new fixture for each test, so any connection the listener sees comes from the
    // current test's pages.
    LoopbackListener server_;
};

TEST_F(AutofillPages, HostNavigationOpensThePasswordPageWhichSyncsOnEntryAndExit) {
    answerWithOneOfEach(server_);
    navigateTo("passwords");
    ASSERT_TRUE(waitForPage("passwordPage"));
    // Matches the command as one exact string, so the key order and the lack of spaces are part of
    // the check.
    auto syncs = [] {
        const std::vector<std::string> sent = host().commands();
        return std::count(
            sent.begin(), sent.end(),
            R"({"data":{"args":[],"func_name":"syncPasswords","type":"functionCall"},"receiver":"settings"})");
    };
    // One sync when the page opens, and a second one after leaving it below.
    EXPECT_TRUE(UiProbe::waitUntil([&] { return syncs() == 1; }));
    popToSection();
    EXPECT_TRUE(waitForPage("sections"));
    EXPECT_TRUE(UiProbe::waitUntil([&] { return syncs() == 2; }));
}

TEST_F(AutofillPages, OutsideTextsShowAsTypedAndLoadNothing) {
    answerWithOneOfEach(server_);
    setReply("passwordsPrivate.requestPlaintextPassword", json::array({marked(server_, "password")}));
    navigateTo("passwords");
    ASSERT_TRUE(waitForPage("passwordPage"));
    EXPECT_TRUE(showsPlainText("siteText", marked(server_, "site")));
    EXPECT_TRUE(showsPlainText("loginText", marked(server_, "user")));
    EXPECT_TRUE(showsPlainText("neverSaveSite", marked(server_, "never")));
    // The password text exists only after the eye button asks the host for it.
    ASSERT_TRUE(UiProbe::click("eyeButton"));
    EXPECT_TRUE(showsPlainText("passwordText", marked(server_, "password")));
    ASSERT_TRUE(openDialog("moreButton", "editPasswordItem", "editPasswordDialog"));
    // The notice composes markup around the site: the site inside it is escaped.
    const QString notice = find("editNotice")->property("text").toString();
    EXPECT_FALSE(notice.contains(QStringLiteral("<img"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("&lt;img"))) << notice.toStdString();
    closeDialog("editPasswordDialog");

    popToSection();
    ASSERT_TRUE(UiProbe::click("paymentsRow"));
    ASSERT_TRUE(waitForPage("paymentPage"));
    EXPECT_TRUE(showsPlainText("cardLabel", marked(server_, "card")));
    EXPECT_TRUE(waitForText("cardExpiry", "04/2031"));
    popToSection();
    ASSERT_TRUE(UiProbe::click("addressesRow"));
    ASSERT_TRUE(waitForPage("addressPage"));
    EXPECT_TRUE(showsPlainText("addressLabel", marked(server_, "address")));
    // Frames with all of these texts have been drawn by now.
    UiProbe::onGui([] { UiProbe::settingsWindow()->grabWindow(); });
    // A zero wait only asks whether a connection has already arrived; the frames drawn above would
    // have started any fetch.
    EXPECT_FALSE(server_.connectionWithin(std::chrono::milliseconds(0)))
        << "an image tag in host text was loaded";
}

TEST_F(AutofillPages, PlaintextPasswordsReachNoLogLineAndNoStandardStream) {
    answerWithOneOfEach(server_);
    setReply("passwordsPrivate.requestPlaintextPassword", json::array({kSecret}));
    setReply("passwordsPrivate.changeCredential", json::array());
    // Every category at every level reaches the host while this runs.
    host().ui().SetLogCategories("*.debug=true");
    std::string streams;
    {
        // Whatever is written to the standard streams inside this block is collected, and take
        // returns it.
        OutputCapture captured;
        navigateTo("passwords");
        ASSERT_TRUE(waitForPage("passwordPage"));
        ASSERT_TRUE(UiProbe::click("eyeButton"));
        ASSERT_TRUE(waitForText("passwordText", kSecret));
        ASSERT_TRUE(openDialog("moreButton", "editPasswordItem", "editPasswordDialog"));
        EXPECT_EQ(UiProbe::read("editPasswordField", "text").toString().toStdString(), kSecret);
        // Writes the new secret straight into the field, the same state a typed edit would leave.
        UiProbe::onGui(
            [] { find("editPasswordField")->setProperty("text", QString::fromStdString(kNewSecret)); });
        ASSERT_TRUE(UiProbe::click("editSaveButton"));
        // The save must reach the host as a changeCredential command before the reload is awaited.
        ASSERT_TRUE(host().waitForCommands([](const std::vector<std::string>& sent) {
            return std::any_of(sent.begin(), sent.end(), [](const std::string& command) {
                return command.find("passwordsPrivate.changeCredential") != std::string::npos;
            });
        }));
        // The host reloads the list after the change; the page has handled the answer by then.
        EXPECT_TRUE(host().waitForCommands([](const std::vector<std::string>& sent) {
            return std::count_if(sent.begin(), sent.end(), [](const std::string& command) {
                       return command.find("getSavedPasswordList") != std::string::npos;
                   }) >= 2;
        }));
        streams = captured.take();
    }
    // Turns log categories back off so that later tests do not get every debug line.
    host().ui().SetLogCategories("");
    EXPECT_EQ(streams.find(kSecret), std::string::npos) << streams;
    EXPECT_EQ(streams.find(kNewSecret), std::string::npos) << streams;
    // Neither secret may appear in any message that reached the host's log callback.
    for (const LogLine& line : host().logs()) {
        EXPECT_EQ(line.message.find(kSecret), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find(kNewSecret), std::string::npos) << line.message;
    }
}

TEST_F(AutofillPages, RefusedEditOpensNothingAndLogsRejected) {
    answerWithOneOfEach(server_);
    setFailure("passwordsPrivate.requestPlaintextPassword");
    navigateTo("passwords");
    ASSERT_TRUE(waitForPage("passwordPage"));
    ASSERT_TRUE(UiProbe::click("moreButton"));
    ASSERT_TRUE(UiProbe::click("editPasswordItem"));
    // The refusal set up by setFailure must show up as an info-level line reading exactly
    // Rejected.
    ASSERT_TRUE(host().waitForLogs([](const std::vector<LogLine>& logs) {
        return std::any_of(logs.begin(), logs.end(), [](const LogLine& line) {
            return line.message == "Rejected" && line.level == QT_LOG_INFO;
        });
    }));
    // Exactly one EDIT request: the refusal does not lead to a second request.
    EXPECT_EQ(countPasswordRequests("EDIT"), 1);
    // The dialog object must never be created, not merely stay closed.
    EXPECT_EQ(find("editPasswordDialog"), nullptr);
}

// Pictures of every page and dialog of the section, checked at a page point and a card point.
struct Palette {
    // Theme name as sent to setUiTheme, followed by the colours expected at the page point and the
    // card point in that theme.
    const char* theme;
    Rgb page;
    Rgb card;
};

// A point inside the item's card or dialog background, near its lower left edge, in window
// coordinates; for a pop-up, its background.
std::optional<QPoint> cardPoint(const char* objectName) {
    std::optional<QPoint> point;
    UiProbe::onGui([&] {
        QObject* object = find(objectName);
        auto* item = qobject_cast<QQuickItem*>(object);
        // An object that is not a QQuickItem is treated as a popup; its visible area is its
        // background item.
        const bool popup = !item && object;
        if (popup) item = object->property("background").value<QQuickItem*>();
        if (!item) return;
        // Eight pixels in from the left, and either half way down a popup's background or six
        // pixels above an item's bottom. For a card 300 high, that is (8, 294), which is then
        // mapped into window coordinates.
        point = item->mapToScene(QPointF(8, popup ? item->height() / 2 : item->height() - 6)).toPoint();
    });
    return point;
}

void setTheme(const char* theme) {
    // A theme change is a common-receiver command, just as the host sends it.
    exec({{"receiver", "common"}, {"data", {{"func_name", "setUiTheme"}, {"args", {theme}}}}});
}

// The pointer rests over the page background, so no row shows its hover colour in a picture.
void parkPointer() {
    UiProbe::onGui([] {
        QQuickWindow* window = UiProbe::settingsWindow();
        // Moves the pointer five pixels inside the window's lower right corner.
        QTest::mouseMove(window, QPoint(window->width() - 5, window->height() - 5));
    });
}

// Waits until the window shows the colours, then keeps the picture; its titles break only where
// they must.
void expectPicture(const std::string& name, const char* card, const Palette& palette, bool pageShown) {
    // The picture is read back from the X server for the real window, so it shows what is actually
    // on screen for that window.
    X11WindowProbe x11;
    ASSERT_TRUE(x11.connected()) << "run under xvfb-run";
    parkPointer();
    // The window is found on the X server by this title.
    const std::string title = UiProbe::readWindow("title").toString().toStdString();
    const std::optional<QPoint> cardAt = cardPoint(card);
    ASSERT_TRUE(cardAt.has_value()) << name;
    const QRect window = UiProbe::windowGeometry();
    // 60 pixels in from the right and 20 up from the bottom. It is checked only when pageShown,
    // because a dialog over the page may cover this point.
    const QPoint pageAt(window.width() - 60, window.height() - 20);
    std::optional<Screenshot> last;
    auto matches = [&] {
        return last && last->width == window.width() && last->height == window.height() &&
               last->at(cardAt->x(), cardAt->y()) == palette.card &&
               (!pageShown || last->at(pageAt.x(), pageAt.y()) == palette.page);
    };
    // Makes up to 200 grabs 25 ms apart, about five seconds, until the size and both colours
    // match. The last grab is kept either way, so a failing case still leaves a picture.
    for (int attempt = 0; attempt < 200 && !matches(); ++attempt) {
        if (std::optional<unsigned long> id = x11.findWindow(title)) last = x11.grab(*id);
        if (!matches()) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(last.has_value()) << name;
    // The picture is saved before the colours are judged, so a failure still leaves it for
    // inspection.
    EXPECT_TRUE(savePng(*last, artifactPath(name))) << name;
    EXPECT_TRUE(matches()) << name << ": card " << hex(last->at(cardAt->x(), cardAt->y())) << " page "
                           << hex(last->at(pageAt.x(), pageAt.y()));
    // Also checks that no title in this picture wraps onto a second line.
    expectTitlesOnOneLine(name);
}

TEST_F(AutofillPages, ScreenshotsOfEveryPageAndDialogInBothThemes) {
    answerWithOneOfEach(server_);
    setReply("passwordsPrivate.requestPlaintextPassword", json::array({"shown"}));
    // Expected colours for each theme at the page point and the card point; every page and dialog
    // below is checked once per theme.
    const Palette palettes[] = {
        {"light", {0xF8, 0xF8, 0xF9}, {0xFF, 0xFF, 0xFF}},
        {"dark", {0x37, 0x37, 0x40}, {0x43, 0x43, 0x4D}},
    };
    for (const Palette& palette : palettes) {
        setTheme(palette.theme);
        const std::string suffix = std::string("-") + palette.theme + ".png";
        popToSection();
        ASSERT_TRUE(UiProbe::click("autofillEntry"));
        ASSERT_TRUE(UiProbe::waitUntil([] { return find("autofillPage") != nullptr; }));
        expectPicture("autofill-section" + suffix, "autofillPage", palette, true);

        navigateTo("passwords");
        ASSERT_TRUE(waitForPage("passwordPage"));
        ASSERT_TRUE(waitForText("siteText", marked(server_, "site")));
        expectPicture("autofill-passwords" + suffix, "passwordSettingsCard", palette, true);
        ASSERT_TRUE(openDialog("moreButton", "editPasswordItem", "editPasswordDialog"));
        expectPicture("autofill-passwords-edit" + suffix, "editPasswordDialog", palette, false);
        closeDialog("editPasswordDialog");
        // The export dialog opens straight from its button, so no menu item is clicked.
        ASSERT_TRUE(openDialog("exportButton", nullptr, "exportDialog"));
        expectPicture("autofill-passwords-export" + suffix, "exportDialog", palette, false);
        closeDialog("exportDialog");

        popToSection();
        ASSERT_TRUE(UiProbe::click("paymentsRow"));
        ASSERT_TRUE(waitForPage("paymentPage"));
        ASSERT_TRUE(waitForText("cardExpiry", "04/2031"));
        expectPicture("autofill-payments" + suffix, "paymentSettingsCard", palette, true);
        ASSERT_TRUE(openDialog("addCardButton", nullptr, "cardDialog"));
        expectPicture("autofill-payments-card" + suffix, "cardDialog", palette, false);
        closeDialog("cardDialog");

        popToSection();
        ASSERT_TRUE(UiProbe::click("addressesRow"));
        ASSERT_TRUE(waitForPage("addressPage"));
        expectPicture("autofill-addresses" + suffix, "addressSettingsCard", palette, true);
        ASSERT_TRUE(openDialog("addressMoreButton", "editItem", "addressDialog"));
        ASSERT_TRUE(UiProbe::waitUntil([] { return find("addressField") != nullptr; }));
        expectPicture("autofill-addresses-edit" + suffix, "addressDialog", palette, false);
        closeDialog("addressDialog");
    }
    // Leaves the light theme for the tests that follow.
    setTheme("light");
    // The rows' icons reloaded with each theme under the pages shown: no layout fed on itself.
    for (const LogLine& line : host().logs())
        EXPECT_EQ(line.message.find("Binding loop"), std::string::npos) << line.message;
}

// The section's lists of one line per entry, each with many entries and with a few.
json addresses(int entries) {
    // Builds the given number of addresses with guids a0, a1, and so on, and texts from entryText.
    // The list is wrapped as the first reply argument, like the lists in answerWithOneOfEach.
    json list = json::array();
    for (int i = 0; i < entries; ++i)
        list.push_back({{"guid", "a" + std::to_string(i)},
                        {"fields", json::array({{{"type", "ADDRESS_HOME_COUNTRY"}, {"value", "DE"}}})},
                        {"metadata", {{"summaryLabel", entryText(i)}, {"summarySublabel", ", Berlin"}}}});
    return json::array({list});
}

// Same shape for cards, with guids c0, c1, and so on.
json cards(int entries) {
    json list = json::array();
    for (int i = 0; i < entries; ++i)
        list.push_back({{"guid", "c" + std::to_string(i)},
                        {"name", "Ann"},
                        {"cardNumber", "4111"},
                        {"expirationMonth", "04"},
                        {"expirationYear", "2031"},
                        {"metadata", {{"summaryLabel", entryText(i)}}}});
    return json::array({list});
}

// Never-save sites use the plain index as their numeric id.
json neverSaveSites(int entries) {
    json list = json::array();
    for (int i = 0; i < entries; ++i)
        list.push_back({{"id", i}, {"urls", {{"shown", entryText(i)}}}});
    return json::array({list});
}

// Describes the address page for the shared long-list checks, using the object names and host
// calls seen above. Its last field turns an entry index into that entry's guid, so index 3 gives
// "a3", the guid that addresses() gave it.
const LongListPage kAddresses{"Addresses",
                              {"autofillEntry", "addressesRow"},
                              "addressPage",
                              "addressRows",
                              "autofillPrivate.getAddressList",
                              &addresses,
                              nullptr,
                              "addressMoreButton",
                              "removeItem",
                              "autofillPrivate.removeAddress",
                              0,
                              [](int index) { return json("a" + std::to_string(index)); }};
// Same description for payment cards; index 3 gives the guid "c3" from cards().
const LongListPage kCards{"PaymentCards",
                          {"autofillEntry", "paymentsRow"},
                          "paymentPage",
                          "cardRows",
                          "autofillPrivate.getCreditCardList",
                          &cards,
                          nullptr,
                          "cardMoreButton",
                          "removeItem",
                          "autofillPrivate.removePaymentsEntity",
                          0,
                          [](int index) { return json("c" + std::to_string(index)); }};
// Never-save sites are removed by their own row button with no menu item, and are named by number:
// index 3 gives 3, matching the ids in neverSaveSites.
const LongListPage kNeverSave{"NeverSaveSites",
                              {"autofillEntry", "passwordsRow"},
                              "passwordPage",
                              "neverSaveRows",
                              "passwordsPrivate.getPasswordExceptionList",
                              &neverSaveSites,
                              nullptr,
                              "neverSaveRemoveButton",
                              nullptr,
                              "passwordsPrivate.removePasswordException",
                              0,
                              [](int index) { return json(index); }};

// Each parameter pairs a page with an entry count, and each pair runs as its own test on this
// fixture.
class AutofillPagesLongList : public AutofillPages, public ::testing::WithParamInterface<LongListCase> {};

TEST_P(AutofillPagesLongList, ShowsAndJumpsThroughItsMiddleToItsLastEntryWithoutALayerFailureAndActsOnIt) {
    answerWithOneOfEach(server_);
    const auto& [page, entries] = GetParam();
    expectLongListShownWhole(*page, entries);
}

// Three pages times two lengths gives six tests, named by longListCaseName.
INSTANTIATE_TEST_SUITE_P(, AutofillPagesLongList,
                         ::testing::Combine(::testing::Values(&kAddresses, &kCards, &kNeverSave),
                                            ::testing::Values(kShortList, kLongList)),
                         longListCaseName);

class AutofillPagesLongListKeys : public AutofillPagesLongList {};

// Walks the rows with the keyboard instead of jumping through the list.
TEST_P(AutofillPagesLongListKeys, TabAndShiftTabWalkItsRowsInOrderEachScrolledIntoView) {
    answerWithOneOfEach(server_);
    const auto& [page, entries] = GetParam();
    expectKeysWalkLongList(*page, entries);
}

// The keyboard walk runs with kRowsInView entries and with kLongList entries.
INSTANTIATE_TEST_SUITE_P(, AutofillPagesLongListKeys,
                         ::testing::Combine(::testing::Values(&kAddresses, &kCards, &kNeverSave),
                                            ::testing::Values(kRowsInView, kLongList)),
                         longListCaseName);

class AutofillPagesLongListKeysPlace : public AutofillPages,
                                       public ::testing::WithParamInterface<KeysPlaceCase> {};

TEST_P(AutofillPagesLongListKeysPlace,
       TabAndShiftTabGoOnFromTheEntryWhoseRowWasScrolledAwayAndSpaceActsThere) {
    answerWithOneOfEach(server_);
    // Each case gives the page, how far to scroll, and whether the keys move forward.
    const auto& [page, scroll, forward] = GetParam();
    expectKeysGoOnFromTheirEntry(*page, kLongList, scroll, forward);
}

// Only the never-save list is checked for where the keys pick up again after a scroll.
INSTANTIATE_TEST_SUITE_P(, AutofillPagesLongListKeysPlace, ::testing::ValuesIn(keysPlaceCases(&kNeverSave)),
                         keysPlaceCaseName);

// Event name that the change cases below expect the page to react to.
constexpr const char* kNeverSaveChanged = "passwordsPrivate.onPasswordExceptionsListChanged";

// The host's change event taking the focused site away, or all but the first ten; and no event.
const ListChangeCase kNeverSaveChanges[] = {
    {"RemovedByEventTab", &kNeverSave, kLongList, 23, ListChange::kEventWithoutIt, kNeverSaveChanged, true,
     24, 25},
    {"RemovedByEventShiftTab", &kNeverSave, kLongList, 23, ListChange::kEventWithoutIt, kNeverSaveChanged,
     false, 24, 22},
    {"CutToTenByEventShiftTab", &kNeverSave, kLongList, 23, ListChange::kEventFirstTen, kNeverSaveChanged,
     false, 9, 8},
    {"CutToTenByEventTab", &kNeverSave, kLongList, 23, ListChange::kEventFirstTen, kNeverSaveChanged, true, 9,
     kOutOfTheRows},
    {"UnchangedTab", &kNeverSave, kLongList, 23, ListChange::kNone, nullptr, true, 23, 24},
    {"UnchangedShiftTab", &kNeverSave, kLongList, 23, ListChange::kNone, nullptr, false, 23, 22},
};

class AutofillPagesLongListChange : public AutofillPages,
                                    public ::testing::WithParamInterface<ListChangeCase> {};

TEST_P(AutofillPagesLongListChange, TheKeysGoOnFromTheEntryThatTookTheirPlaceAndSpaceActsOnlyWhereTheyAre) {
    answerWithOneOfEach(server_);
    // The case's fields are handed unchanged to the shared check.
    expectKeysGoOnFromTheEntryInTheirPlace(GetParam());
}

// Each test's name joins the page's name with the case's name.
INSTANTIATE_TEST_SUITE_P(, AutofillPagesLongListChange, ::testing::ValuesIn(kNeverSaveChanges),
                         [](const auto& row) { return std::string(row.param.page->name) + row.param.name; });

}  // namespace
}  // namespace kurno::qt::testing
