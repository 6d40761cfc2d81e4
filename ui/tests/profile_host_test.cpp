// The profile page and the key-phrase dialogs inside a browser's process: how they look in both
// themes, that outside text stays text, and that the words of a key phrase never reach a log or the
// process's output. Runs after the thread-layout tests of this program, on the window they leave.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryFile>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "ui/tests/artifacts.h"
#include "ui/tests/loopback_listener.h"
#include "ui/tests/output_capture.h"
#include "ui/tests/shown_texts.h"
#include "ui/tests/test_host.h"
#include "ui/tests/title_lines.h"
#include "ui/tests/ui_probe.h"
#include "ui/tests/x11_window_probe.h"
#include "ui/tests/xdotool.h"

namespace kurno::qt::testing {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;

// Window title that screenShows passes to the X11 probe to find the settings window for each grab,
// so it has to match the title the window really carries.
constexpr const char* kTitle = "Kurno Settings";

// Builds a functionCall message for the "settings" receiver that calls navigateTo with the route
// as its only argument. The tests use the routes "home", "passwords" and "enterKeyPhrase".
void navigate(const char* path) {
    exec({{"receiver", "settings"},
          {"data", {{"type", "functionCall"}, {"func_name", "navigateTo"}, {"args", {path}}}}});
}

// The theme name comes straight from Palette::name, so only "light" and "dark" are sent here.
void setTheme(const char* theme) {
    exec({{"receiver", "common"}, {"data", {{"func_name", "setUiTheme"}, {"args", {theme}}}}});
}

// QVariant::toBool turns an invalid value into false, so an object that is missing counts as not
// visible here.
bool visible(const char* objectName) {
    return UiProbe::read(QString::fromLatin1(objectName), "visible").toBool();
}

// Reads "opened" rather than "visible", so a dialog that is only visible does not yet pass
// waitOpened.
bool opened(const char* objectName) {
    return UiProbe::read(QString::fromLatin1(objectName), "opened").toBool();
}

// With shown set to false this waits for the object to be hidden, which is how closeFlowDialogs
// and the tests confirm that a dialog has closed.
bool waitVisible(const char* objectName, bool shown = true) {
    return UiProbe::waitUntil([objectName, shown] { return visible(objectName) == shown; });
}

bool waitOpened(const char* objectName) {
    return UiProbe::waitUntil([objectName] { return opened(objectName); });
}

// Calls a function of a named QML object on the GUI thread.
void invoke(const char* objectName, const char* function) {
    // The call takes no arguments and its result is ignored. If the call had no effect, the
    // failure shows up later in the wait that follows it.
    UiProbe::onGui([objectName, function] {
        QMetaObject::invokeMethod(UiProbe::find(QString::fromLatin1(objectName)), function);
    });
}

// Writes the text property directly instead of typing it, so the words can be put into the
// key-phrase field without any keyboard events.
void setText(const char* objectName, const QString& text) {
    UiProbe::onGui(
        [objectName, text] { UiProbe::find(QString::fromLatin1(objectName))->setProperty("text", text); });
}

// ASSERT_* inside a void helper only returns from this helper, so the calling test goes on after a
// failure here. The reply holds one result, a list with one account.
void signIn(const std::string& email, bool verified) {
    host().configure([&](HostFixtures& fixtures) {
        fixtures.setReply("SyncSetupGetStoredAccounts",
                          json::array({json::array({{{"email", email}, {"isVerified", verified}}})}));
    });
    // The account reply is configured before the event is pushed, so any request the page makes
    // after the event is answered with this account.
    host().pushEvent("sync-status-changed", json::array({{{"signedIn", true}}}));
    ASSERT_TRUE(waitVisible("profileAccountRow"));
    // Visibility alone is not enough: the row may still be showing an earlier account. Waiting for
    // the exact email proves the new account has arrived.
    ASSERT_TRUE(UiProbe::waitUntil([&] {
        return UiProbe::read("profileAccountRow", "text").toString() == QString::fromStdString(email);
    }));
}

void signOut() {
    host().pushEvent("sync-status-changed", json::array({{{"signedIn", false}}}));
    ASSERT_TRUE(waitVisible("profileBannerRow"));
}

// Each test starts here, so none of them depends on the page a previous test left open. The wait
// requires the window to be exposed, not just created, before navigating.
void showProfile() {
    host().ui().ShowSettingsFor(0);
    ASSERT_TRUE(UiProbe::waitUntil([] {
        QQuickWindow* window = UiProbe::settingsWindow();
        return window && window->isExposed();
    }));
    navigate("home");
    ASSERT_TRUE(waitVisible("profilePage"));
}

// Closes all six dialogs of the flows, but only the three key-phrase dialogs are awaited until
// hidden.
void closeFlowDialogs() {
    for (const char* dialog :
         {"backupKeyPhraseDialog", "confirmKeyPhraseDialog", "enterKeyPhraseDialog", "resetKeyPhraseDialog",
          "disablePasswordSyncDialog", "disableEncryptionDialog"})
        invoke(dialog, "close");
    for (const char* dialog : {"backupKeyPhraseDialog", "confirmKeyPhraseDialog", "enterKeyPhraseDialog"})
        ASSERT_TRUE(waitVisible(dialog, false)) << dialog;
}

// The enable flow from its start to the confirm dialog, with the host's words.
void toConfirm(const json& words) {
    // As with every fixture here, the reply is an array that holds the single result, in this case
    // the list of words.
    host().configure([&](HostFixtures& fixtures) {
        fixtures.setReply("generateWordsForKeyPhrase", json::array({words}));
    });
    invoke("encryptionFlow", "startEnable");
    ASSERT_TRUE(waitOpened("backupKeyPhraseDialog"));
    // The box has to be ticked before Continue is clicked; the clicks run in that order.
    ASSERT_TRUE(UiProbe::click(QStringLiteral("backupWrittenDownBox")));
    ASSERT_TRUE(UiProbe::click(QStringLiteral("backupContinueButton")));
    ASSERT_TRUE(waitOpened("confirmKeyPhraseDialog"));
}

// ---- Screenshots --------------------------------------------------------------------------------

struct Palette {
    // Sent to setTheme and also used in artifact file names such as "backup-dark.png".
    const char* name;
    Rgb page;    // base050
    Rgb header;  // blue900
    Rgb card;    // base000
    Rgb avatar;  // blue100
    Rgb banner;  // the banner picture's ground (blue100)
};

// The banner and the avatar share one colour in each palette.
constexpr Palette kLight{
    "light",           {0xF8, 0xF8, 0xF9}, {0x39, 0x82, 0xF7}, {0xFF, 0xFF, 0xFF}, {0xD9, 0xF4, 0xFE},
    {0xD9, 0xF4, 0xFE}};
constexpr Palette kDark{"dark",
                        {0x37, 0x37, 0x40},
                        {0x72, 0xA8, 0xE9},
                        {0x43, 0x43, 0x4D},
                        {0x43, 0x4A, 0x67},
                        {0x43, 0x4A, 0x67}};

// Points that show the page background and the header whatever the page holds.
constexpr int kPageX = 700;
constexpr int kPageY = 70;
// Like the page point, these are window coordinates checked against the grabbed picture;
// screenShows rejects any probe that falls outside the picture.
constexpr int kHeaderX = 600;
constexpr int kHeaderY = 28;

// Allows a difference of 3 per channel. For example, 100 against 103 passes, but 100 against 104
// fails.
bool near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

// A modal dialog's overlay darkens what lies under it to 40 %.
Rgb dimmed(const Rgb& c) {
    // Integer division truncates. For example, 200 gives 400 / 5 = 80, and 201 gives 402 / 5 = 80.
    // The error is always below 1, well inside near's tolerance of 3.
    return {c.r * 2 / 5, c.g * 2 / 5, c.b * 2 / 5};
}

// A window pixel and the colour it must show.
struct Probe {
    int x;
    int y;
    Rgb colour;
};

// A point inside a dialog's card, left of its content: the card's own colour.
std::optional<Probe> cardPoint(const char* dialog, const Rgb& colour) {
    // Returns nothing if the dialog or its background is missing, so the caller's ASSERT fails
    // instead of probing a wrong point. The scene coordinates are truncated to whole pixels.
    std::optional<Probe> point;
    UiProbe::onGui([&] {
        QObject* popup = UiProbe::find(QString::fromLatin1(dialog));
        if (!popup) return;
        auto* background = qvariant_cast<QQuickItem*>(popup->property("background"));
        if (!background) return;
        const QPointF inWindow = background->mapToScene(QPointF(8, background->height() / 2));
        point = Probe{static_cast<int>(inWindow.x()), static_cast<int>(inWindow.y()), colour};
    });
    return point;
}

// A point of a named item, in the window, expected in the given colour.
std::optional<Probe> itemPoint(const char* objectName, double x, double y, const Rgb& colour) {
    // A hidden item gives no point, so the screenshot is never checked against something that is
    // not drawn.
    std::optional<Probe> point;
    UiProbe::onGui([&] {
        auto* item = qobject_cast<QQuickItem*>(UiProbe::find(QString::fromLatin1(objectName)));
        if (!item || !item->isVisible()) return;
        const QPointF inWindow = item->mapToScene(QPointF(x, y));
        point = Probe{static_cast<int>(inWindow.x()), static_cast<int>(inWindow.y()), colour};
    });
    return point;
}

// The same at a fraction of the item's width and height.
std::optional<Probe> itemFraction(const char* objectName, double fx, double fy, const Rgb& colour) {
    // For example, an item 600 wide at an fx of 0.03 is probed 18 pixels from its left edge,
    // before mapping into the window.
    std::optional<Probe> point;
    UiProbe::onGui([&] {
        auto* item = qobject_cast<QQuickItem*>(UiProbe::find(QString::fromLatin1(objectName)));
        if (!item || !item->isVisible()) return;
        const QPointF inWindow = item->mapToScene(QPointF(item->width() * fx, item->height() * fy));
        point = Probe{static_cast<int>(inWindow.x()), static_cast<int>(inWindow.y()), colour};
    });
    return point;
}

// Two grabs count as the same only if their size and every pixel are equal.
bool samePixels(const Screenshot& a, const Screenshot& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Waits until every probe shows its colour and two pictures in a row are the same (rendering is
// asynchronous and chips slide), then keeps the picture.
bool screenShows(const std::vector<Probe>& probes, const std::string& name) {
    // Tries up to 200 times with a 50 ms pause, so it gives up after about 10 s plus the time
    // spent grabbing. A match needs at least two grabs, because before only holds the previous
    // one.
    X11WindowProbe x11;
    std::optional<Screenshot> last;
    std::optional<Screenshot> before;
    auto matches = [&] {
        if (!last || !before || !samePixels(*last, *before)) return false;
        for (const Probe& p : probes) {
            // Checking the bounds first keeps at() from being read outside the picture when the
            // window is smaller than a probe expects.
            if (p.x >= last->width || p.y >= last->height || !near(last->at(p.x, p.y), p.colour))
                return false;
        }
        return true;
    };
    for (int attempt = 0; attempt < 200 && !matches(); ++attempt) {
        before = last;
        if (std::optional<unsigned long> window = x11.findWindow(kTitle)) last = x11.grab(*window);
        if (!matches()) std::this_thread::sleep_for(milliseconds(50));
    }
    // The last picture is saved even when the probes never matched, so the artifact shows what was
    // on screen at that moment. EXPECT lets a failed save be reported without stopping the check.
    if (last) {
        EXPECT_TRUE(savePng(*last, artifactPath(name))) << name;
    }
    return matches();
}

// Clears the host's records before each test, so the logs and commands a test inspects come only
// from that test.
class ProfileHost : public ::testing::Test {
protected:
    void SetUp() override { host().clearRecords(); }
};

// Runs the same checks for each palette, then restores the light theme and the signed-out state so
// the tests that follow start from there.
TEST_F(ProfileHost, PagesAndKeyPhraseDialogsInBothThemes) {
    showProfile();
    // Seven words, the same count as the other word fixtures here.
    const json words = {"amber", "birch", "cedar", "dune", "ember", "fjord", "grove"};
    for (const Palette& palette : {kLight, kDark}) {
        setTheme(palette.name);
        const std::string theme = palette.name;
        const std::vector<Probe> plain = {{kPageX, kPageY, palette.page},
                                          {kHeaderX, kHeaderY, palette.header}};
        // Signs out first, because the window may have been left signed in.
        signOut();
        // The banner's ground near its left edge stands for the signed-out rows, the avatar's disc
        // for the account.
        std::optional<Probe> shown = itemFraction("profileBannerRow", 0.03, 0.5, palette.banner);
        ASSERT_TRUE(shown.has_value());
        // Both fixed points plus one item point must match, so the picture is only kept once the
        // theme and the signed-out rows are on screen.
        EXPECT_TRUE(screenShows({plain[0], plain[1], *shown}, "profile-signed-out-" + theme + ".png"))
            << theme;
        expectTitlesOnOneLine("profile-signed-out-" + theme);
        // Signs in with an unverified account, so the signed-in pictures show that state.
        signIn("ann@example.org", false);
        // A point 20 in from the left and 5 down from the top of the avatar item, expected to be
        // the avatar's disc colour.
        shown = itemPoint("profileAvatar", 20, 5, palette.avatar);
        ASSERT_TRUE(shown.has_value());
        EXPECT_TRUE(screenShows({plain[0], plain[1], *shown}, "profile-signed-in-" + theme + ".png"))
            << theme;
        expectTitlesOnOneLine("profile-signed-in-" + theme);

        // The words are configured before startEnable, so the flow's request for words finds them.
        host().configure([&](HostFixtures& fixtures) {
            fixtures.setReply("generateWordsForKeyPhrase", json::array({words}));
        });
        invoke("encryptionFlow", "startEnable");
        ASSERT_TRUE(waitOpened("backupKeyPhraseDialog"));
        std::optional<Probe> card = cardPoint("backupKeyPhraseDialog", palette.card);
        ASSERT_TRUE(card.has_value());
        // The page point is expected darkened, because the dialog's overlay covers it, while the
        // card point shows the dialog's undimmed card colour.
        EXPECT_TRUE(screenShows({{kPageX, kPageY, dimmed(palette.page)}, *card}, "backup-" + theme + ".png"))
            << theme;
        expectTitlesOnOneLine("backup-" + theme);
        ASSERT_TRUE(UiProbe::click(QStringLiteral("backupWrittenDownBox")));
        ASSERT_TRUE(UiProbe::click(QStringLiteral("backupContinueButton")));
        ASSERT_TRUE(waitOpened("confirmKeyPhraseDialog"));
        card = cardPoint("confirmKeyPhraseDialog", palette.card);
        ASSERT_TRUE(card.has_value());
        EXPECT_TRUE(screenShows({{kPageX, kPageY, dimmed(palette.page)}, *card}, "confirm-" + theme + ".png"))
            << theme;
        expectTitlesOnOneLine("confirm-" + theme);
        // Closes the flow so that the next theme starts with no dialog open.
        closeFlowDialogs();
    }
    setTheme("light");
    signOut();
}

// The signed-out card opens with a picture as wide as the card and of a banner's proportions, so
// the invitation below it stays in view at the window's first size.
TEST_F(ProfileHost, SignedOutBannerSpansTheCardAndLeavesTheInvitationInView) {
    // Waits until the banner has a real height, because its geometry is read only once, right
    // after the wait.
    showProfile();
    signOut();
    ASSERT_TRUE(
        UiProbe::waitUntil([] { return UiProbe::read("profileBannerRow", "height").toDouble() > 1; }));
    QRectF banner;
    QRectF card;
    QRectF button;
    int windowHeight = 0;
    // A missing item maps to an empty rectangle, whose zero size fails the comparisons below.
    UiProbe::onGui([&] {
        auto scene = [](const char* name) {
            auto* item = qobject_cast<QQuickItem*>(UiProbe::find(QString::fromLatin1(name)));
            return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
        };
        banner = scene("profileBannerRow");
        card = scene("profileInvitationRow");
        button = scene("turnOnSyncButton");
        windowHeight = UiProbe::settingsWindow()->height();
    });
    // The widths are compared exactly, so the banner must span the card to the pixel after
    // mapping.
    EXPECT_EQ(banner.width(), card.width()) << "across the card";
    // For example, a banner 600 wide passes only if it is less than 200 high.
    EXPECT_GT(banner.width(), 3 * banner.height()) << "a banner, not a square icon";
    EXPECT_LE(button.bottom(), windowHeight) << "Turn on sync below the fold";
}

// The frame of the key-phrase field is all field: a click at any point of it, paddings included,
// lets the user type.
TEST_F(ProfileHost, AClickAnywhereInTheKeyPhraseFieldTakesTyping) {
    // Opens the field through the passwords page with a verified account, the same route the route
    // test uses.
    showProfile();
    signIn("ann@example.org", true);
    navigate("passwords");
    ASSERT_TRUE(waitVisible("passwordPage"));
    navigate("enterKeyPhrase");
    ASSERT_TRUE(waitOpened("enterKeyPhraseDialog"));
    struct Case {
        const char* where;
        double fx;  // of the frame's width
        double fy;  // of the frame's height
    };
    // 0.96 of the height and 0.015 of the width land in the frame's bottom and left paddings,
    // outside the editor itself.
    const Case cases[] = {{"middle", 0.5, 0.5}, {"bottom padding", 0.5, 0.96}, {"left padding", 0.015, 0.5}};
    for (const Case& c : cases) {
        std::optional<QPoint> point;
        UiProbe::onGui([&] {
            auto* editor =
                UiProbe::find(QStringLiteral("keyPhraseField"))->property("editor").value<QQuickItem*>();
            // Removing focus and emptying the text before each case means "amber" can only appear
            // if that case's click gave the field focus.
            editor->setFocus(false);
            editor->setProperty("text", QString());
            // The editor sits in a flickable inside the frame.
            QQuickItem* frame = editor->parentItem()->parentItem()->parentItem();
            // xdotool moves the pointer in screen coordinates, so the point is mapped to global
            // coordinates, not to the scene.
            point = frame->mapToGlobal(QPointF(frame->width() * c.fx, frame->height() * c.fy)).toPoint();
        });
        ASSERT_TRUE(point.has_value()) << c.where;
        ASSERT_TRUE(runXdotool("mousemove " + xdotoolPoint(*point) + " click 1"));
        ASSERT_TRUE(runXdotool("type amber"));
        // The field's own text is read here, not the editor's, so the typed word has to reach the
        // field's property.
        EXPECT_TRUE(UiProbe::waitUntil([] {
            return UiProbe::read(QStringLiteral("keyPhraseField"), "text").toString() ==
                   QStringLiteral("amber");
        })) << c.where;
    }
    // Closes the dialog, then returns to home and signs out, leaving the state the other tests
    // expect.
    invoke("enterKeyPhraseDialog", "close");
    ASSERT_TRUE(waitVisible("enterKeyPhraseDialog", false));
    navigate("home");
    signOut();
}

// The item under this one, through the visual tree, that shows exactly this text, or null.
QQuickItem* itemShowing(QQuickItem* item, const QString& text) {
    // A depth-first search that checks the item before its children and returns the first match
    // found.
    if (!item || item->property("text").toString() == text) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = itemShowing(child, text)) return found;
    return nullptr;
}

// The text item of a dialog's content that shows exactly this text, or null. On the GUI thread.
QQuickItem* dialogText(const char* dialog, const QString& text) {
    // Searches only the popup's contentItem, so text in the header or footer is not found.
    QObject* popup = UiProbe::find(QString::fromLatin1(dialog));
    auto* content = popup ? popup->property("contentItem").value<QQuickItem*>() : nullptr;
    return content ? itemShowing(content, text) : nullptr;
}

// A translation of the backup dialog's warning wraps inside the dialog, however long it is.
TEST_F(ProfileHost, BackupWarningWrapsInsideTheDialog) {
    showProfile();
    signIn("ann@example.org", true);
    // Any seven words will do; this test only looks at the warning.
    host().configure([](HostFixtures& fixtures) {
        fixtures.setReply("generateWordsForKeyPhrase",
                          json::array({json::array({"a", "b", "c", "d", "e", "f", "g"})}));
    });
    invoke("encryptionFlow", "startEnable");
    ASSERT_TRUE(waitOpened("backupKeyPhraseDialog"));
    // The warning shows its key here: this program sends no translation of it.
    const QString longWarning = QStringLiteral(
        "Do not lose it: nobody, not even Kurno, can give it back to you if you forget it, and your synced "
        "passwords go with it.");
    UiProbe::onGui([&] {
        // If no text shows the key, nothing is replaced and the wait below times out.
        if (QQuickItem* warning = dialogText("backupKeyPhraseDialog", "label_Do_not_lose_sync_profile"))
            warning->setProperty("text", longWarning);
    });
    double warningRight = 0;
    double contentRight = 0;
    // The search uses the new text, so it only succeeds once the replacement has taken effect. A
    // height above 30 is taken to mean the text runs to a second line.
    const bool wrapped = UiProbe::waitUntil([&] {
        QQuickItem* warning = dialogText("backupKeyPhraseDialog", longWarning);
        if (!warning) return false;
        auto* content = UiProbe::find(QStringLiteral("backupKeyPhraseDialog"))
                            ->property("contentItem")
                            .value<QQuickItem*>();
        // Both right edges are mapped into the scene, so they can be compared even though the
        // items have different parents.
        warningRight = warning->mapToScene(QPointF(warning->width(), 0)).x();
        contentRight = content->mapToScene(QPointF(content->width(), 0)).x();
        return warning->height() > 30;
    });
    EXPECT_TRUE(wrapped) << "the warning wraps to a second line";
    EXPECT_LE(warningRight, contentRight);
    closeFlowDialogs();
    signOut();
}

// ---- Outside text -------------------------------------------------------------------------------

// Every shown text under the named object that holds the marker, each exactly the outside text and
// plain: the markup shows as typed.
void expectPlain(const char* root, const QString& marker, const std::string& outside) {
    // Gathers texts from the object's contentItem when it has one, and from the object itself.
    // Each text only needs to contain the outside text, not equal it.
    std::vector<ShownText> found;
    UiProbe::onGui([&] {
        QObject* object = UiProbe::find(QString::fromLatin1(root));
        if (auto* popup = object ? object->property("contentItem").value<QObject*>() : nullptr)
            collectTexts(popup, marker, found);
        collectTexts(object, marker, found);
    });
    // Rich text would swallow the "<img" tag, so a text shown as markup never holds the marker. No
    // match at all therefore fails here.
    ASSERT_FALSE(found.empty()) << root;
    for (const ShownText& s : found) {
        EXPECT_TRUE(s.text.contains(QString::fromStdString(outside))) << root << ": " << s.text.toStdString();
        // Text.PlainText is 0 in Qt Quick's text format enum.
        EXPECT_EQ(s.format, 0) << root << ": Text.PlainText";
    }
}

TEST_F(ProfileHost, OutsideTextShowsAsTypedAndLoadsNothing) {
    // Each outside string starts with an image pointing at this listener. Any text rendered as
    // markup could fetch it and open a connection that the final check would see.
    const LoopbackListener listener;
    ASSERT_GT(listener.port(), 0);
    const std::string image = "<img src=\"http://127.0.0.1:" + std::to_string(listener.port()) + "/x.png\">";
    const std::string email = image + "<b>ann</b>@example.org";
    const std::string source = image + "<i>Firefox</i>";
    const std::string word = image + "<u>w</u>";
    const QString marker = QStringLiteral("<img");
    showProfile();

    // The email carries both an image and bold markup, and it is checked in the account row and in
    // every dialog that repeats it.
    signIn(email, true);
    expectPlain("profileAccountRow", marker, email);

    // The reset flow shows the email only after the button is pressed, in resetPasswordText.
    ASSERT_TRUE(UiProbe::click(QStringLiteral("profileResetPasswordRow")));
    ASSERT_TRUE(waitOpened("resetPasswordDialog"));
    ASSERT_TRUE(UiProbe::click(QStringLiteral("resetPasswordButton")));
    ASSERT_TRUE(waitVisible("resetPasswordOkButton"));
    expectPlain("resetPasswordText", marker, email);
    ASSERT_TRUE(UiProbe::click(QStringLiteral("resetPasswordOkButton")));
    ASSERT_TRUE(waitVisible("resetPasswordDialog", false));

    ASSERT_TRUE(UiProbe::click(QStringLiteral("profileRemoveDataRow")));
    ASSERT_TRUE(waitOpened("removeDataDialog"));
    expectPlain("removeDataDialog", marker, email);
    invoke("removeDataDialog", "close");

    // Two import sources: the first carries outside markup in both its name and its profile name,
    // and the second is a plain entry at index 1.
    host().configure([&](HostFixtures& fixtures) {
        fixtures.setReply("initializeImportDialog",
                          json::array({json::array({{{"name", source},
                                                     {"profileName", image},
                                                     {"index", 0},
                                                     {"history", true},
                                                     {"favorites", true},
                                                     {"passwords", false},
                                                     {"search", false},
                                                     {"autofillFormData", false}},
                                                    {{"name", "Bookmarks file"},
                                                     {"profileName", ""},
                                                     {"index", 1},
                                                     {"history", false},
                                                     {"favorites", true},
                                                     {"passwords", false},
                                                     {"search", false},
                                                     {"autofillFormData", false}}})}));
    });
    ASSERT_TRUE(UiProbe::click(QStringLiteral("profileImportRow")));
    ASSERT_TRUE(waitOpened("importDialog"));
    ASSERT_TRUE(UiProbe::waitUntil(
        [] { return UiProbe::read("importSourceCombo", "displayText").toString().contains("<img"); }));
    // The combo joins the source name and the profile name with " - ", so both must appear as
    // typed.
    expectPlain("importSourceCombo", marker, source + " - " + image);
    invoke("importDialog", "close");

    // The outside word is put first among seven and is checked in both the confirm grid and the
    // backup word list.
    toConfirm({word, "b", "c", "d", "e", "f", "g"});
    expectPlain("confirmGrid", marker, word);
    invoke("confirmKeyPhraseDialog", "backClick");
    ASSERT_TRUE(waitOpened("backupKeyPhraseDialog"));
    expectPlain("backupWords", marker, word);
    closeFlowDialogs();

    // The half-second wait comes after every display, so a fetch started by any of them has time
    // to connect.
    EXPECT_FALSE(listener.connectionWithin(milliseconds(500))) << "an image in outside text was fetched";
    signOut();
}

// ---- Key-phrase words in the logs ---------------------------------------------------------------

void answerWith(const char* function, const char* result) {
    // Sets the reply to an array that holds the single status string.
    host().configure([&](HostFixtures& fixtures) { fixtures.setReply(function, json::array({result})); });
}

bool waitLoadingEnds(const char* button) {
    return UiProbe::waitUntil(
        [button] { return !UiProbe::read(QString::fromLatin1(button), "loading").toBool(); });
}

// The words are unusual enough that finding one in the output or a log can only come from the key
// phrase.
TEST_F(ProfileHost, KeyPhraseWordsReachNoLogAndNoOutput) {
    const std::vector<std::string> words = {"quokkaone",  "quokkatwo", "quokkathree", "quokkafour",
                                            "quokkafive", "quokkasix", "quokkaseven"};
    showProfile();
    signIn("ann@example.org", true);
    // Every category at every level, so a word logged at debug level would show too.
    host().ui().SetLogCategories("*.debug=true");
    // Captures the process's output from here until take(), which covers all three flows.
    OutputCapture output;

    // Enabling: wrong order, an error, then success.
    answerWith("enableEncryption", "ERROR");
    toConfirm(words);
    // Checks the chips in their initial order, before they are put right.
    invoke("confirmKeyPhraseDialog", "checkOrder");
    // For each word in the right order, takes its index among the chips. For example, chips [c, a,
    // b] with words [a, b, c] give the order [1, 2, 0].
    UiProbe::onGui([] {
        QObject* dialog = UiProbe::find(QStringLiteral("confirmKeyPhraseDialog"));
        QObject* grid = qvariant_cast<QObject*>(dialog->property("grid"));
        const QVariantList chipWords = grid->property("chipWords").toList();
        const QVariantList wordsInOrder = dialog->property("words").toList();
        QVariantList order;
        for (const QVariant& word : wordsInOrder)
            order << chipWords.indexOf(word);
        grid->setProperty("chipOrder", order);
        dialog->setProperty("continueEnabled", true);
    });
    // Now in the right order: the host answers ERROR, and the wait lets the loading state end
    // before the reply changes.
    invoke("confirmKeyPhraseDialog", "checkOrder");
    ASSERT_TRUE(waitLoadingEnds("confirmContinueButton"));
    answerWith("enableEncryption", "SUCCESS");
    invoke("confirmKeyPhraseDialog", "checkOrder");
    ASSERT_TRUE(waitVisible("confirmKeyPhraseDialog", false));

    // Entering the key phrase: rejected, then accepted.
    answerWith("verifyKeyPhrase", "INVALID_KEY_PHRASE");
    navigate("enterKeyPhrase");
    ASSERT_TRUE(waitOpened("enterKeyPhraseDialog"));
    // Joins the words with two spaces and leaves a trailing pair.
    std::string typed;
    for (const std::string& word : words)
        typed += word + "  ";
    setText("keyPhraseField", QString::fromStdString(typed));
    ASSERT_TRUE(UiProbe::click(QStringLiteral("keyPhraseConfirmButton")));
    ASSERT_TRUE(UiProbe::waitUntil(
        [] { return UiProbe::read("keyPhraseField", "error").toString() == "Key phrase is incorrect"; }));
    answerWith("verifyKeyPhrase", "SUCCESS");
    // The extra space makes the new text differ from the current one, so the assignment really
    // changes the property.
    setText("keyPhraseField", QString::fromStdString(typed + " "));
    ASSERT_TRUE(UiProbe::click(QStringLiteral("keyPhraseConfirmButton")));
    ASSERT_TRUE(waitVisible("enterKeyPhraseDialog", false));

    // Forgetting it: the reset's success is logged at debug level, which this run forwards.
    navigate("enterKeyPhrase");
    ASSERT_TRUE(waitOpened("enterKeyPhraseDialog"));
    // The words stay in the field while the reset flow runs, so that path is covered too.
    setText("keyPhraseField", QString::fromStdString(typed));
    ASSERT_TRUE(UiProbe::click(QStringLiteral("forgotKeyPhraseButton")));
    ASSERT_TRUE(waitOpened("resetKeyPhraseDialog"));
    answerWith("resetEncryption", "SUCCESS");
    ASSERT_TRUE(UiProbe::click(QStringLiteral("resetKeyPhraseButton")));
    ASSERT_TRUE(waitVisible("resetKeyPhraseDialog", false));

    const std::string printed = output.take();
    // Restores the normal log categories after taking the output.
    host().ui().SetLogCategories(nullptr);
    // Without proof that debug lines were forwarded, a missing word in the logs would not show
    // anything.
    bool debugForwarded = false;
    for (const LogLine& line : host().logs())
        debugForwarded =
            debugForwarded || line.message.find("Key phrase reset successful") != std::string::npos;
    EXPECT_TRUE(debugForwarded) << "debug-level lines reach the log in this run";
    // Proves the words were actually sent to the host, so their absence from the output and the
    // logs is meaningful.
    bool sentWords = false;
    for (const std::string& command : host().commands())
        sentWords = sentWords || command.find(words[0]) != std::string::npos;
    EXPECT_TRUE(sentWords) << "the flows ran and sent the words to the host";
    // Every word is checked against both the captured output and every log line.
    for (const std::string& word : words) {
        EXPECT_EQ(printed.find(word), std::string::npos) << word << " in the process's output";
        for (const LogLine& line : host().logs())
            EXPECT_EQ(line.message.find(word), std::string::npos) << word << " in: " << line.message;
    }
    signOut();
}

TEST_F(ProfileHost, EnterKeyPhraseRouteTwiceOpensOneDialogAndKeepsTheSection) {
    showProfile();
    signIn("ann@example.org", true);
    navigate("passwords");
    ASSERT_TRUE(waitVisible("passwordPage"));
    // The same route is sent twice in a row before anything is awaited.
    navigate("enterKeyPhrase");
    navigate("enterKeyPhrase");
    ASSERT_TRUE(waitOpened("enterKeyPhraseDialog"));
    EXPECT_TRUE(visible("passwordPage"));
    // The section stays on passwords: the password page is still visible and the menu's autofill
    // entry is still set.
    EXPECT_TRUE(UiProbe::read("settingsMenu", "autofill").toBool());
    invoke("enterKeyPhraseDialog", "close");
    ASSERT_TRUE(waitVisible("enterKeyPhraseDialog", false));
    navigate("home");
    signOut();
}

// Uses an unverified account, so the resend button is shown.
TEST_F(ProfileHost, ResendMarkLastsUntilTheWindowIsHidden) {
    showProfile();
    signIn("ann@example.org", false);
    ASSERT_TRUE(UiProbe::click(QStringLiteral("resendEmailButton")));
    EXPECT_TRUE(waitVisible("resendEmailSentMark"));
    EXPECT_FALSE(visible("resendEmailButton"));
    // Closing the window hides it, and showProfile then shows it again with the button back in
    // place of the mark.
    UiProbe::onGui([] { UiProbe::settingsWindow()->close(); });
    ASSERT_TRUE(UiProbe::waitUntil([] { return !UiProbe::settingsWindow()->isVisible(); }));
    showProfile();
    EXPECT_TRUE(waitVisible("resendEmailButton"));
    EXPECT_FALSE(visible("resendEmailSentMark"));
    signOut();
}

}  // namespace
}  // namespace kurno::qt::testing
