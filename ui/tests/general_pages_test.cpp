// The general settings pages inside a browser-like host under X: every section and sub-page, with
// its dialogs, is opened by clicks and photographed in both themes, and outside names aimed at a
// loopback listener stay text. These tests run in their own process (see CMakeLists.txt): the
// shell's tests in test_host_test.cpp must see the window's very first show.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ui/tests/artifacts.h"
#include "ui/tests/long_list_check.h"
#include "ui/tests/loopback_listener.h"
#include "ui/tests/test_host.h"
#include "ui/tests/title_lines.h"
#include "ui/tests/ui_probe.h"
#include "ui/tests/x11_window_probe.h"

namespace kurno::qt::testing {
namespace {

using nlohmann::json;

// The two colours a screenshot is checked against for one theme. The name is both the argument to
// setUiTheme and part of the picture's file name.
struct Palette {
    const char* name;
    Rgb page;  // base050
    Rgb card;  // base000
};

// Compared exactly with grabbed pixels in windowShows, so these must match what the themes draw.
constexpr Palette kLight{"light", {0xF8, 0xF8, 0xF9}, {0xFF, 0xFF, 0xFF}};
constexpr Palette kDark{"dark", {0x37, 0x37, 0x40}, {0x43, 0x43, 0x4D}};

// A point of the window inside the card: its bottom-left corner area, clear of rows and text.
std::optional<QPoint> cardPoint(const QString& cardName) {
    std::optional<QPoint> point;
    UiProbe::onGui([&] {
        auto* card = qobject_cast<QQuickItem*>(UiProbe::find(cardName));
        // A card 20 px tall or less gives no point. Otherwise the sample sits 16 px in from the
        // left and 4 px above the bottom, for example (16, 96) in a 100 px card. mapToScene then
        // turns it into window coordinates, the same ones the window's grab is indexed by.
        if (card && card->isVisible() && card->height() > 20)
            point = card->mapToScene(QPointF(16, card->height() - 4)).toPoint();
    });
    return point;
}

// A dialog stands in the middle of the window; its left padding is card.
std::optional<QPoint> dialogPoint(const QString& dialogName) {
    std::optional<QPoint> point;
    UiProbe::onGui([&] {
        QObject* dialog = UiProbe::find(dialogName);
        QQuickWindow* window = UiProbe::settingsWindow();
        // Only an opened dialog gives a point. The dialog is taken as centred: a 400 px dialog in
        // a 1200 px window gives x = 600 - 200 + 10 = 410, at half the window's height.
        if (dialog && window && dialog->property("opened").toBool())
            point = QPoint(window->width() / 2 - dialog->property("width").toInt() / 2 + 10,
                           window->height() / 2);
    });
    return point;
}

// Photographs the window once it shows the expected colours (rendering is asynchronous) and keeps
// the picture for CI; a failure says what the last look found.
::testing::AssertionResult windowShows(const std::function<std::optional<QPoint>()>& where, const Rgb& card,
                                       const Rgb* page, const std::string& screenshotName) {
    // A fixed window point whose pixel must show the palette's page colour whenever a page colour
    // is given.
    constexpr int kPageX = 700;
    constexpr int kPageY = 70;
    X11WindowProbe probe;
    std::optional<Screenshot> last;
    std::string found;
    // At most 200 looks 50 ms apart, about ten seconds plus the grabs. Each look asks again for
    // the item's point, since layout can still move it. found keeps the reason from the latest
    // look.
    for (int attempt = 0; attempt < 200; ++attempt) {
        const std::optional<QPoint> point = where();
        const std::optional<unsigned long> window = probe.findWindow("Kurno Settings");
        if (point && window) last = probe.grab(*window);
        if (!point) {
            found = "the item is not shown";
        } else if (!window || !last) {
            found = "no settings window to photograph";
        } else if (point->x() >= last->width || point->y() >= last->height) {
            found = "the item's point lies outside the window";
        } else {
            const Rgb atPoint = last->at(point->x(), point->y());
            const Rgb atPage = last->at(kPageX, kPageY);
            // A null page, which the dialog scenes pass, skips the page check, and the card colour
            // alone decides.
            if (atPoint == card && (!page || atPage == *page)) {
                found.clear();
                break;
            }
            found = "the item's point (" + std::to_string(point->x()) + ", " + std::to_string(point->y()) +
                    ") shows " + hex(atPoint) + " and the page shows " + hex(atPage);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A window whose item never showed is still kept, as it looked at the end.
    if (!last) {
        if (const std::optional<unsigned long> window = probe.findWindow("Kurno Settings"))
            last = probe.grab(*window);
    }
    if (last) {
        // The picture is saved on success and failure alike. A failed save is its own non-fatal
        // failure.
        EXPECT_TRUE(savePng(*last, artifactPath(screenshotName)));
    }
    // found is empty only after the break. Otherwise it holds the latest look's reason, which
    // becomes the failure message.
    if (found.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << found;
}

// Waits for the window to be exposed only, not focused. A failing ASSERT here returns from
// showSettings alone, and the calling test goes on.
void showSettings() {
    host().ui().ShowSettingsFor(0);
    ASSERT_TRUE(UiProbe::waitUntil([] {
        QQuickWindow* window = UiProbe::settingsWindow();
        return window && window->isExposed();
    }));
}

// Reads a property of an object held in another object's property, such as a control's
// contentItem. An invalid QVariant comes back when either is missing, and toInt turns that into 0.
QVariant readNested(const char* objectName, const char* child, const char* property) {
    QVariant value;
    UiProbe::onGui([&] {
        QObject* object = UiProbe::find(QString::fromLatin1(objectName));
        QObject* inner = object ? object->property(child).value<QObject*>() : nullptr;
        if (inner) value = inner->property(property);
    });
    return value;
}

// A popup that does not exist or is already hidden passes the wait at once, so tests call this
// after scenes that opened nothing.
void closePopup(const char* name) {
    UiProbe::onGui([name] {
        if (QObject* popup = UiProbe::find(QString::fromLatin1(name)))
            QMetaObject::invokeMethod(popup, "close");
    });
    ASSERT_TRUE(UiProbe::waitUntil([name] {
        QObject* popup = UiProbe::find(QString::fromLatin1(name));
        return !popup || !popup->property("visible").toBool();
    }));
}

class GeneralPages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One listener for the whole suite. markup_ is bold text plus an image whose address is
        // the listener's port, so any name drawn as rich text would fetch the image and show up as
        // a connection.
        listener_ = new LoopbackListener;
        markup_ =
            "<b>bold</b><img src=\"http://127.0.0.1:" + std::to_string(listener_->port()) + "/probe.png\">";
        answerTheSuitesRequests();
        // Gives the string "Kurno Settings", the same text windowShows finds the window by.
        exec({{"receiver", "common"},
              {"data",
               {{"func_name", "setLocalizationStrings"},
                {"args",
                 {{{"menu_Additional_settings_settings", "Kurno Settings"}},
                  {{"editDictionaryPageTitle", "Manage spell check"}}}}}}});
        exec({{"receiver", "common"}, {"data", {{"func_name", "setVersion"}, {"args", {"1.2.3"}}}}});
    }

    // What the host answers the pages of the suite.
    static void answerTheSuitesRequests() {
        // Kept apart from SetUpTestSuite so GeneralPagesWithLongLists::TearDown can put these
        // answers back after a long-list test replaces them. The one engine carries markup_ as its
        // name and display name and is placed among the defaults.
        const json engine = {{"name", markup_},         {"displayName", markup_},
                             {"keyword", "k"},          {"url", "https://e.test/?q=%s"},
                             {"iconURL", ""},           {"default", true},
                             {"modelIndex", 0},         {"canBeDefault", true},
                             {"canBeActivated", false}, {"canBeDeactivated", true},
                             {"canBeEdited", true},     {"canBeRemoved", true}};
        host().configure([engine](HostFixtures& fixtures) {
            // All five ad block switches answer true.
            for (const char* name : {"getAdBlockEnabled", "getAdBlockIDontCareAboutCookiesEnabled",
                                     "getFanboysNotificationBlockingListEnabled",
                                     "getFanboysSocialBlockingListEnabled", "getEasyPrivacyListEnabled"})
                fixtures.setReply(name, json::array({true}));
            // One filter named Deutsch, enabled, and one named by markup_, disabled. The regional
            // filters page shows the latter as regionalFilter0 in the outside-names test.
            fixtures.setReply("getFiltersList", json::array({{{"Deutsch", true}, {markup_, false}}}));
            fixtures.setReply(
                "getSearchEnginesList",
                json::array(
                    {{{"defaults", {engine}}, {"actives", json::array()}, {"others", json::array()}}}));
            fixtures.setReply("getVpnServersList",
                              json::array({json::array({json::array({"Auto", markup_}), markup_})}));
            fixtures.setReply("languageSettingsPrivate.getLanguageList",
                              json::array({json::array({{{"code", "en"}, {"displayName", "English"}}})}));
            // Two words, the second markup_, which the outside-names test reads back as
            // spellcheckWord1.
            fixtures.setReply("languageSettingsPrivate.getSpellcheckWords",
                              json::array({json::array({"kurno", markup_})}));
            // Preferences the pages read. Only the names in the host's history, not these values,
            // are checked by the first test.
            fixtures.setPreference("download.default_directory", "/home/user/Downloads");
            fixtures.setPreference("download.prompt_for_download", true);
            fixtures.setPreference("browser.enable_spellchecking", true);
            fixtures.setPreference("background_mode.enabled", false);
            fixtures.setPreference("hardware_acceleration_mode.enabled", true);
            fixtures.setPreference("kurno.vpn.remember_last_connection", true);
            fixtures.setPreference("omnibox.keyword_space_triggering_enabled", true);
        });
    }
    static void TearDownTestSuite() {
        // Leaves the pointer null so nothing reaches a deleted listener after the suite.
        delete listener_;
        listener_ = nullptr;
    }

    // Static and shared by every test of this fixture and of the fixtures derived from it below.
    static inline LoopbackListener* listener_ = nullptr;
    static inline std::string markup_;
};

// The pages in the window's column ask the host when the window is made, before their section
// is ever selected.
TEST_F(GeneralPages, ColumnPagesAskTheHostWhenTheWindowIsMade) {
    showSettings();
    // Read once, right after the show, so only requests made while the window was being made
    // count.
    const std::vector<std::string> sent = host().history();
    auto asked = [&sent](const std::string& name) {
        return std::any_of(sent.begin(), sent.end(), [&name](const std::string& text) {
            // Each recorded message is parsed as JSON. A name counts as asked when it is the
            // data's func_name or its message, so one lookup covers both kinds of request.
            const json data = json::parse(text).value("data", json::object());
            return data.value("func_name", "") == name || data.value("message", "") == name;
        });
    };
    for (const char* name : {"getAdBlockEnabled", "getEasyPrivacyListEnabled", "getFiltersList",
                             "getSearchEnginesList", "languageSettingsPrivate.getLanguageList",
                             "browser.enable_spellchecking", "hardware_acceleration_mode.enabled",
                             "download.default_directory", "kurno.vpn.device_wide.enabled"})
        EXPECT_TRUE(asked(name)) << name;
    // Not asked here, because servers are asked for only once the VPN page shows.
    EXPECT_FALSE(asked("getVpnServersList")) << "servers are asked when the VPN page shows";
    EXPECT_FALSE(asked("intl.app_locale")) << "the interface language is Windows only";
}

// One picture: how to get there from the section menu, and where its card is.
struct Scene {
    const char* name;
    // Object names clicked in order from the section menu.
    std::vector<const char*> clicks;
    // The object sampled for colour: read through cardPoint, or through dialogPoint when dialog is
    // true.
    const char* card;
    // True when the last click opens a dialog. The dialog is then sampled without the page check
    // and closed before the next scene.
    bool dialog;
};

// Each scene repeats its whole path from the section menu, so it does not rest on the page the
// scene before left shown. Any dialog or engine menu is closed between scenes.
const Scene kScenes[] = {
    {"adblock", {"adBlockEntry"}, "adBlockPage", false},
    {"adblock-filter-lists", {"adBlockEntry", "adBlockFilterListsRow"}, "filterSettingsPage", false},
    {"adblock-regional",
     {"adBlockEntry", "adBlockFilterListsRow", "regionalFiltersRow"},
     "regionalFiltersPage",
     false},
    {"adblock-additional",
     {"adBlockEntry", "adBlockFilterListsRow", "additionalFiltersRow"},
     "additionalFiltersPage",
     false},
    {"search", {"searchEntry"}, "searchEnginePage", false},
    {"search-manage", {"searchEntry", "manageSearchEnginesRow"}, "defaultEnginesCard", false},
    {"search-engine-menu",
     {"searchEntry", "manageSearchEnginesRow", "engineMenuButton"},
     "defaultEnginesCard",
     false},
    {"search-engine-dialog",
     {"searchEntry", "manageSearchEnginesRow", "addSearchEngineButton"},
     "searchEngineDialog",
     true},
    {"vpn", {"vpnEntry"}, "vpnPage", false},
    {"downloads", {"downloadsEntry"}, "downloadsPage", false},
    {"languages", {"languagesEntry"}, "languagesPage", false},
    {"languages-dictionary", {"languagesEntry", "manageSpellCheckRow"}, "spellCheckPage", false},
    {"languages-add-word", {"languagesEntry", "manageSpellCheckRow", "addWordButton"}, "addWordDialog", true},
    {"system", {"systemEntry"}, "systemPage", false},
    {"about", {"aboutEntry"}, "aboutCard", false},
    {"brandbook", {"brandbookEntry"}, "buttonsCard", false},
};

TEST_F(GeneralPages, EverySectionSubPageAndDialogShowsInBothThemes) {
    showSettings();
    for (const Palette& palette : {kLight, kDark}) {
        // The theme changes before each pass over the scenes, so the pictures of one pass share a
        // palette.
        exec({{"receiver", "common"}, {"data", {{"func_name", "setUiTheme"}, {"args", {palette.name}}}}});
        for (const Scene& scene : kScenes) {
            for (const char* name : scene.clicks)
                ASSERT_TRUE(UiProbe::click(name)) << scene.name << ": " << name;
            const QString card = QString::fromLatin1(scene.card);
            const std::string file = std::string("general-") + scene.name + "-" + palette.name + ".png";
            if (scene.dialog) {
                EXPECT_TRUE(windowShows([card] { return dialogPoint(card); }, palette.card, nullptr, file))
                    << file;
                // Closes the dialog so the next scene's clicks reach the section menu.
                closePopup(scene.card);
            } else {
                EXPECT_TRUE(
                    windowShows([card] { return cardPoint(card); }, palette.card, &palette.page, file))
                    << file;
            }
            // The search-engine-menu scene leaves the engine menu open. For every other scene,
            // closing it finds nothing and returns at once.
            closePopup("searchEngineMenu");
        }
    }
    // Back to the light theme for the tests that follow.
    exec({{"receiver", "common"}, {"data", {{"func_name", "setUiTheme"}, {"args", {"light"}}}}});
}

// The least width the window allows, and the size it starts at. At the least width the menu hides
// in a drawer; the window is tall enough there for the drawer to show every entry.
struct WindowSize {
    int width;
    int height;
    // True where the section menu hides in its drawer and must be opened before each scene's
    // clicks.
    bool narrow;
};

constexpr WindowSize kWindowSizes[] = {{600, 900, true}, {1200, 600, false}};

// Writes width, then height, and waits until the window reports both. Call it only after
// showSettings has made the window.
bool resize(const WindowSize& size) {
    return UiProbe::writeWindow("width", size.width) && UiProbe::writeWindow("height", size.height) &&
           UiProbe::waitUntil([size] {
               const QQuickWindow* window = UiProbe::settingsWindow();
               return window->width() == size.width && window->height() == size.height;
           });
}

// Each title stands on one line where it fits, at the least width and at the starting size, in both
// themes.
TEST_F(GeneralPages, TitlesStandOnOneLineWhereTheyFit) {
    showSettings();
    for (const WindowSize& size : kWindowSizes) {
        ASSERT_TRUE(resize(size)) << size.width;
        for (const Palette& palette : {kLight, kDark}) {
            exec({{"receiver", "common"}, {"data", {{"func_name", "setUiTheme"}, {"args", {palette.name}}}}});
            for (const Scene& scene : kScenes) {
                const std::string where =
                    std::string(scene.name) + " at " + std::to_string(size.width) + " px, " + palette.name;
                if (size.narrow) {
                    // At the narrow size the section entries sit in the drawer, which the menu
                    // button opens.
                    ASSERT_TRUE(UiProbe::click(QStringLiteral("menuButton"))) << where;
                }
                for (const char* name : scene.clicks)
                    ASSERT_TRUE(UiProbe::click(name)) << where << ": " << name;
                const QString card = QString::fromLatin1(scene.card);
                // Waits until the target card or dialog gives a point, so the titles checked are
                // those of this scene and not of the one before.
                EXPECT_TRUE(UiProbe::waitUntil([&] {
                    return scene.dialog ? dialogPoint(card).has_value() : cardPoint(card).has_value();
                })) << where;
                expectTitlesOnOneLine(where);
                if (scene.dialog) closePopup(scene.card);
                closePopup("searchEngineMenu");
            }
        }
    }
    exec({{"receiver", "common"}, {"data", {{"func_name", "setUiTheme"}, {"args", {"light"}}}}});
    // Back to the starting size, so later tests find the wide layout with the section menu beside
    // the page.
    EXPECT_TRUE(resize(kWindowSizes[1]));
}

// Each outside name, with the page that shows it; the check runs while the page is current.
TEST_F(GeneralPages, OutsideNamesShowAsTypedAndLoadNothing) {
    showSettings();
    // Drains the connections made before this test, so the count at the end belongs to this test
    // alone.
    listener_->takeConnections();
    ASSERT_TRUE(UiProbe::click("adBlockEntry"));
    ASSERT_TRUE(UiProbe::click("adBlockFilterListsRow"));
    ASSERT_TRUE(UiProbe::click("regionalFiltersRow"));
    ASSERT_TRUE(
        UiProbe::waitUntil([] { return UiProbe::find(QStringLiteral("regionalFilter0")) != nullptr; }));
    // The name must read back exactly as the host sent it, tags included.
    EXPECT_EQ(UiProbe::read(QStringLiteral("regionalFilter0"), "text").toString().toStdString(), markup_);
    EXPECT_EQ(readNested("regionalFilter0", "contentItem", "textFormat").toInt(), Qt::PlainText);

    ASSERT_TRUE(UiProbe::click("searchEntry"));
    EXPECT_TRUE(UiProbe::waitUntil([] {
        // A wait, since the combo's text fills in only after the host's answer reaches the page.
        return UiProbe::read(QStringLiteral("defaultSearchEngineCombo"), "displayText")
                   .toString()
                   .toStdString() == markup_;
    }));
    EXPECT_EQ(readNested("defaultSearchEngineCombo", "contentItem", "textFormat").toInt(), Qt::PlainText);
    ASSERT_TRUE(UiProbe::click("manageSearchEnginesRow"));
    ASSERT_TRUE(UiProbe::waitUntil([] { return UiProbe::find(QStringLiteral("engineName")) != nullptr; }));
    EXPECT_EQ(UiProbe::read(QStringLiteral("engineName"), "text").toString().toStdString(), markup_);
    EXPECT_EQ(UiProbe::read(QStringLiteral("engineName"), "textFormat").toInt(), Qt::PlainText);

    ASSERT_TRUE(UiProbe::click("vpnEntry"));
    EXPECT_TRUE(UiProbe::waitUntil([] {
        return UiProbe::read(QStringLiteral("vpnServerCombo"), "displayText").toString().toStdString() ==
               markup_;
    }));
    EXPECT_EQ(readNested("vpnServerCombo", "contentItem", "textFormat").toInt(), Qt::PlainText);

    ASSERT_TRUE(UiProbe::click("languagesEntry"));
    ASSERT_TRUE(UiProbe::click("manageSpellCheckRow"));
    ASSERT_TRUE(
        UiProbe::waitUntil([] { return UiProbe::find(QStringLiteral("spellcheckWord1")) != nullptr; }));
    EXPECT_EQ(UiProbe::read(QStringLiteral("spellcheckWord1"), "text").toString().toStdString(), markup_);
    EXPECT_EQ(UiProbe::read(QStringLiteral("spellcheckWord1"), "textFormat").toInt(), Qt::PlainText);

    // Frames of every page above have been drawn; a rich text would have asked for its picture by now.
    EXPECT_TRUE(windowShows([] { return cardPoint(QStringLiteral("spellCheckPage")); }, kLight.card,
                            &kLight.page, "general-outside-names.png"));
    // takeConnections returns what came in since the drain at the start; zero means no name loaded
    // its image.
    EXPECT_EQ(listener_->takeConnections(), 0);
}

// The pages of one line per entry, each with many entries and with a few.
json spellcheckWords(int entries) {
    // The outer array is the reply's argument list, as in the suite's own answers: 3 entries give
    // [[e0, e1, e2]], and 0 gives [[]].
    json words = json::array();
    for (int i = 0; i < entries; ++i)
        words.push_back(entryText(i));
    return json::array({words});
}

// An object of names to states: its members come in the order of the names.
json regionalFilters(int entries) {
    // States alternate from true: 3 entries give {e0: true, e1: false, e2: true}, wrapped in an
    // argument list like the words.
    json filters = json::object();
    for (int i = 0; i < entries; ++i)
        filters[entryText(i)] = i % 2 == 0;
    return json::array({filters});
}

// Both long-list pages build each entry's text with entryText, in the reply builders and in the
// lambda given last, so the two agree for any index.
const LongListPage kSpellcheckWords{"SpellcheckWords",
                                    {"languagesEntry", "manageSpellCheckRow"},
                                    "spellCheckPage",
                                    "spellcheckWordList",
                                    "languageSettingsPrivate.getSpellcheckWords",
                                    &spellcheckWords,
                                    nullptr,
                                    "removeWordButton",
                                    nullptr,
                                    "languageSettingsPrivate.removeSpellcheckWord",
                                    0,
                                    [](int index) { return json(entryText(index)); }};
// The filter list is asked for as the window is made: the page asks again for the long one. A click
// on a check box sends its new state after the callback id.
const LongListPage kRegionalFilters{"RegionalFilters",
                                    {"adBlockEntry", "adBlockFilterListsRow", "regionalFiltersRow"},
                                    "regionalFiltersPage",
                                    "regionalFilterList",
                                    "getFiltersList",
                                    &regionalFilters,
                                    "getFiltersList",
                                    "regionalFilter",
                                    nullptr,
                                    "setFilter",
                                    1,
                                    [](int index) { return json(entryText(index)); }};

// The long lists' tests give the pages their own answers.
class GeneralPagesWithLongLists : public GeneralPages {
protected:
    // The suite's own answers and filter list, for the tests that follow.
    void TearDown() override {
        // Puts the suite's answers back, then has the ad block section ask for the filter list
        // again. The regional page then shows the suite's two filters instead of the long list.
        // When no section or api is found, nothing is asked.
        answerTheSuitesRequests();
        UiProbe::onGui([] {
            QObject* section = UiProbe::find(QStringLiteral("adBlockSection"));
            QObject* api = section ? section->property("api").value<QObject*>() : nullptr;
            if (api) QMetaObject::invokeMethod(api, "getFiltersList");
        });
    }
};

// Parameterized by a page and its entry count, taken in that order from Combine.
class GeneralPagesLongList : public GeneralPagesWithLongLists,
                             public ::testing::WithParamInterface<LongListCase> {};

TEST_P(GeneralPagesLongList, ShowsAndJumpsThroughItsMiddleToItsLastEntryWithoutALayerFailureAndActsOnIt) {
    // Each test shows the window itself, since a test before may have left it showing another
    // page.
    showSettings();
    const auto& [page, entries] = GetParam();
    expectLongListShownWhole(*page, entries);
}

// Two pages times two lengths, so four cases, named by longListCaseName.
INSTANTIATE_TEST_SUITE_P(, GeneralPagesLongList,
                         ::testing::Combine(::testing::Values(&kSpellcheckWords, &kRegionalFilters),
                                            ::testing::Values(kShortList, kLongList)),
                         longListCaseName);

// A suite of its own, so its own lengths, kRowsInView among them, combine with the same pages.
class GeneralPagesLongListKeys : public GeneralPagesLongList {};

TEST_P(GeneralPagesLongListKeys, TabAndShiftTabWalkItsRowsInOrderEachScrolledIntoView) {
    showSettings();
    const auto& [page, entries] = GetParam();
    expectKeysWalkLongList(*page, entries);
}

INSTANTIATE_TEST_SUITE_P(, GeneralPagesLongListKeys,
                         ::testing::Combine(::testing::Values(&kSpellcheckWords, &kRegionalFilters),
                                            ::testing::Values(kRowsInView, kLongList)),
                         longListCaseName);

class GeneralPagesLongListKeysPlace : public GeneralPagesWithLongLists,
                                      public ::testing::WithParamInterface<KeysPlaceCase> {};

TEST_P(GeneralPagesLongListKeysPlace,
       TabAndShiftTabGoOnFromTheEntryWhoseRowWasScrolledAwayAndSpaceActsThere) {
    showSettings();
    const auto& [page, scroll, forward] = GetParam();
    expectKeysGoOnFromTheirEntry(*page, kLongList, scroll, forward);
}

// Only the dictionary page gets these cases.
INSTANTIATE_TEST_SUITE_P(, GeneralPagesLongListKeysPlace,
                         ::testing::ValuesIn(keysPlaceCases(&kSpellcheckWords)), keysPlaceCaseName);

// A dictionary as long as users' grow.
constexpr int kDictionaryWords = 5000;

class GeneralPagesLongListWindowSwitch : public GeneralPagesWithLongLists,
                                         public ::testing::WithParamInterface<WindowSwitchCase> {};

TEST_P(GeneralPagesLongListWindowSwitch,
       TheKeysKeepTheirEntryThroughTheWindowLosingAndRegainingTheKeyboardFocus) {
    showSettings();
    const auto& [page, scrolledAway, switched, then] = GetParam();
    // The dictionary is 5000 words long in every window-switch case.
    expectKeysKeepTheirEntryThroughAWindowSwitch(*page, kDictionaryWords, scrolledAway, switched, then);
}

INSTANTIATE_TEST_SUITE_P(, GeneralPagesLongListWindowSwitch,
                         ::testing::ValuesIn(windowSwitchCases(&kSpellcheckWords)), windowSwitchCaseName);

// Space on a word's remove button, answered by the host with the list without it or not answered;
// and a dictionary of one word, left empty.
const ListChangeCase kWordListChanges[] = {
    {"RemovedAndAnsweredTab", &kSpellcheckWords, kDictionaryWords, 66, ListChange::kSpaceAnswered, nullptr,
     true, 67, 68},
    {"RemovedAndAnsweredShiftTab", &kSpellcheckWords, kDictionaryWords, 66, ListChange::kSpaceAnswered,
     nullptr, false, 67, 65},
    {"NearTheTopRemovedAndAnsweredTab", &kSpellcheckWords, kDictionaryWords, 6, ListChange::kSpaceAnswered,
     nullptr, true, 7, 8},
    {"LastRemovedAndAnsweredShiftTab", &kSpellcheckWords, kDictionaryWords, kDictionaryWords - 1,
     ListChange::kSpaceAnswered, nullptr, false, kDictionaryWords - 2, kDictionaryWords - 3},
    {"OnlyOneRemovedAndAnsweredTab", &kSpellcheckWords, 1, 0, ListChange::kSpaceAnswered, nullptr, true,
     kOutOfTheRows, kOutOfTheRows},
    {"RemovedUnansweredTab", &kSpellcheckWords, kDictionaryWords, 66, ListChange::kSpaceUnanswered, nullptr,
     true, 66, 67},
    {"RemovedUnansweredShiftTab", &kSpellcheckWords, kDictionaryWords, 66, ListChange::kSpaceUnanswered,
     nullptr, false, 66, 65},
};

// Takes the whole ListChangeCase as its parameter, rows of the kWordListChanges table included.
class GeneralPagesLongListChange : public GeneralPagesWithLongLists,
                                   public ::testing::WithParamInterface<ListChangeCase> {};

TEST_P(GeneralPagesLongListChange, TheKeysGoOnFromTheEntryThatTookTheirPlaceAndSpaceActsOnlyWhereTheyAre) {
    showSettings();
    expectKeysGoOnFromTheEntryInTheirPlace(GetParam());
}

// The case name is prefixed with the page's name, for example
// SpellcheckWordsRemovedAndAnsweredTab.
INSTANTIATE_TEST_SUITE_P(, GeneralPagesLongListChange, ::testing::ValuesIn(kWordListChanges),
                         [](const auto& row) { return std::string(row.param.page->name) + row.param.name; });

}  // namespace
}  // namespace kurno::qt::testing
