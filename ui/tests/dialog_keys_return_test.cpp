// Where the keys go after a page's dialog closes, all through the X server as a user acts: the user
// opens the dialog with a click on its button, closes it (Escape, its Cancel, its own action, or a
// click beside it), then presses Tab and Space. The keys are back on the button that opened it, so
// Tab reaches the control after that button and Space acts on it, in a wide window (the section
// menu open beside the page) and in a narrow one (the menu hidden in its drawer). The control: the
// button given the keys by a press that slides off it, which opens no dialog; the same keys act on
// the same control. Runs after the program's other tests, on the same library instance.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPoint>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ui/tests/holds_within.h"
#include "ui/tests/test_host.h"
#include "ui/tests/ui_probe.h"
#include "ui/tests/x_window_input.h"
#include "ui/tests/xdotool.h"

namespace kurno::qt::testing {
namespace {

using nlohmann::json;

constexpr QSize kWide{1200, 800};
constexpr QSize kNarrow{700, 700};

// The item holding the keys, named by its own object name and its named ancestors, innermost first.
std::string keysHolder() {
    std::string path;
    UiProbe::onGui([&] {
        const QQuickWindow* window = UiProbe::settingsWindow();
        QQuickItem* item = window ? window->activeFocusItem() : nullptr;
        if (!item) {
            path = "nothing";
            return;
        }
        path = item->metaObject()->className();
        for (QQuickItem* it = item; it; it = it->parentItem()) {
            if (!it->objectName().isEmpty()) path += " in " + it->objectName().toStdString();
        }
    });
    return path;
}

// True when the keys are on the named item, inside the named ancestor when one is named.
bool keysOn(const char* objectName, const char* within) {
    bool on = false;
    UiProbe::onGui([&] {
        const QQuickWindow* window = UiProbe::settingsWindow();
        QQuickItem* item = window ? window->activeFocusItem() : nullptr;
        if (!item || item->objectName() != QLatin1String(objectName)) return;
        on = within == nullptr;
        for (QQuickItem* it = item->parentItem(); it && !on; it = it->parentItem())
            on = it->objectName() == QLatin1String(within);
    });
    return on;
}

bool readBool(const char* objectName, const char* property) {
    return UiProbe::read(QString::fromLatin1(objectName), property).toBool();
}

// The middle of a titled text field's input, on the screen.
std::optional<QPoint> inputCentre(const char* fieldName) {
    std::optional<QPoint> centre;
    UiProbe::onGui([&] {
        QObject* field = UiProbe::find(QString::fromLatin1(fieldName));
        auto* input = field ? field->property("input").value<QQuickItem*>() : nullptr;
        if (input && input->isVisible())
            centre = input->mapToGlobal(QPointF(input->width() / 2, input->height() / 2)).toPoint();
    });
    return centre;
}

bool typeIntoField(const char* fieldName, const std::string& text) {
    const std::optional<QPoint> centre = inputCentre(fieldName);
    return centre && runXdotool("mousemove " + xdotoolPoint(*centre) + " click 1") &&
           UiProbe::waitUntil([fieldName] { return readBool(fieldName, "inputFocused"); }) &&
           runXdotool("type --delay 20 '" + text + "'") && UiProbe::waitUntil([&] {
               return UiProbe::read(QString::fromLatin1(fieldName), "text").toString().toStdString() == text;
           });
}

// ---- The pages ---------------------------------------------------------------------------------

struct Field {
    const char* name;
    const char* text;
};

struct Page {
    const char* name;
    // Clicked in turn from the section menu to show the page.
    std::vector<const char*> route;
    const char* opener;
    const char* dialog;
    const char* cancelButton;
    const char* actionButton;
    // What the action needs typed first.
    std::vector<Field> fields;
    // The control after the opener in the Tab order, and what holds it.
    const char* next;
    const char* nextWithin;
    // True once Space has acted on that control.
    bool (*spaceActedOnNext)();
};

bool firstWordRemoved() {
    return host().waitForCommands([](const std::vector<std::string>& commands) {
        return std::any_of(commands.begin(), commands.end(), [](const std::string& c) {
            return c.find("languageSettingsPrivate.removeSpellcheckWord") != std::string::npos &&
                   c.find("\"alpha\"") != std::string::npos;
        });
    });
}

bool engineMenuOpened() {
    return UiProbe::waitUntil([] { return readBool("searchEngineMenu", "opened"); });
}

const Page kSpellCheck{"SpellCheck",
                       {"languagesEntry", "manageSpellCheckRow"},
                       "addWordButton",
                       "addWordDialog",
                       "addWordCancelButton",
                       "addWordOkButton",
                       {{"newWordField", "kurno"}},
                       "removeWordButton0",
                       "spellcheckWordList",
                       firstWordRemoved};

const Page kSearchEngines{"SearchEngines",
                          {"searchEntry", "manageSearchEnginesRow"},
                          "addSearchEngineButton",
                          "searchEngineDialog",
                          "engineCancelButton",
                          "engineOkButton",
                          {{"engineNameField", "Example"},
                           {"engineKeywordField", "ex"},
                           {"engineUrlField", "https://example.org/?q=%s"}},
                          "engineMenuButton",
                          "activeEnginesTable",
                          engineMenuOpened};

// ---- How the dialog closes ---------------------------------------------------------------------

enum class Close { Escape, Cancel, Action, ClickBeside, NoDialog };

struct Case {
    std::string name;
    const Page* page;
    QSize size;
    Close close;
};

// Names the case in GoogleTest's messages.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// A point of the dimmed window beside the centred dialog: near the window's lower left corner.
std::optional<QPoint> besideTheDialog() {
    const QRect window = UiProbe::windowGeometry();
    if (window.isEmpty()) return std::nullopt;
    return QPoint(window.left() + 30, window.bottom() - 30);
}

void closeDialog(const Case& c) {
    const Page& page = *c.page;
    switch (c.close) {
        case Close::Escape:
            ASSERT_TRUE(pressKeyThroughX("Escape", Qt::Key_Escape));
            break;
        case Close::Cancel:
            ASSERT_TRUE(clickThroughX(page.cancelButton));
            break;
        case Close::Action:
            for (const Field& field : page.fields)
                ASSERT_TRUE(typeIntoField(field.name, field.text)) << field.name;
            ASSERT_TRUE(UiProbe::waitUntil([&] { return readBool(page.actionButton, "enabled"); }));
            ASSERT_TRUE(clickThroughX(page.actionButton));
            break;
        case Close::ClickBeside: {
            const std::optional<QPoint> beside = besideTheDialog();
            ASSERT_TRUE(beside.has_value());
            ASSERT_TRUE(runXdotool("mousemove " + xdotoolPoint(*beside) + " click 1"));
            break;
        }
        case Close::NoDialog:
            break;
    }
}

// The opener takes the keys with no dialog: pressed, then released away from it, which is no click.
void pressOpenerAndSlideOff(const Page& page) {
    const std::optional<QPoint> centre = screenCentre(page.opener);
    ASSERT_TRUE(centre.has_value());
    const QPoint off = *centre + QPoint(0, -120);
    ASSERT_TRUE(runXdotool("mousemove " + xdotoolPoint(*centre) + " mousedown 1 mousemove " +
                           xdotoolPoint(*centre + QPoint(0, -20)) + " mousemove " + xdotoolPoint(off) +
                           " mouseup 1"));
    ASSERT_TRUE(UiProbe::waitUntil([&] { return keysOn(page.opener, nullptr); })) << keysHolder();
}

class KeysAfterAPageDialogCloses : public ::testing::TestWithParam<Case> {
protected:
    // Three words, and one engine among the active ones. The search engines were asked for as the
    // window was made: the host tells them changed.
    static void SetUpTestSuite() {
        const json engine = {{"name", "Example"},       {"displayName", "Example"},
                             {"keyword", "ex"},         {"url", "https://e.test/"},
                             {"iconURL", ""},           {"default", false},
                             {"modelIndex", 1},         {"canBeDefault", true},
                             {"canBeActivated", false}, {"canBeDeactivated", true},
                             {"canBeEdited", true},     {"canBeRemoved", true}};
        host().configure([engine](HostFixtures& fixtures) {
            fixtures.setReply("languageSettingsPrivate.getSpellcheckWords",
                              json::array({json::array({"alpha", "beta", "gamma"})}));
            fixtures.setReply("getSearchEnginesList", json::array({{{"defaults", json::array()},
                                                                    {"actives", json::array({engine})},
                                                                    {"others", json::array()}}}));
        });
        host().pushEvent("search-engines-changed", json::array());
    }

    void SetUp() override {
        host().ui().ShowSettingsFor(0);
        ASSERT_TRUE(UiProbe::waitUntil([] {
            QQuickWindow* window = UiProbe::settingsWindow();
            return window && window->isExposed() && QGuiApplication::focusWindow() == window;
        }));
        ASSERT_TRUE(resizeThroughX(GetParam().size));
        ASSERT_NO_FATAL_FAILURE(showPage(*GetParam().page));
        host().clearRecords();
    }

    // No dialog nor menu left open, nor the narrow window's drawer, which Space on the header's
    // menu button opens, for the cases that follow.
    void TearDown() override {
        UiProbe::onGui([] {
            for (const char* name : {"searchEngineMenu", "addWordDialog", "searchEngineDialog"}) {
                if (QObject* popup = UiProbe::find(QString::fromLatin1(name)))
                    QMetaObject::invokeMethod(popup, "close");
            }
            if (UiProbe::settingsWindow()->property("narrowMode").toBool())
                QMetaObject::invokeMethod(UiProbe::find(QStringLiteral("menuDrawer")), "close");
        });
        if (GetParam().size.width() <= 920) {
            EXPECT_TRUE(
                UiProbe::waitUntil([] { return UiProbe::read("menuDrawer", "position").toDouble() == 0.0; }));
        }
    }

    static bool pageShown(const Page& page) {
        bool shown = false;
        UiProbe::onGui([&] {
            auto* opener = qobject_cast<QQuickItem*>(UiProbe::find(QString::fromLatin1(page.opener)));
            auto* next = qobject_cast<QQuickItem*>(UiProbe::find(QString::fromLatin1(page.next)));
            shown = opener && opener->isVisible() && next && next->isVisible();
        });
        return shown;
    }

    // Through the section menu, unless the case before left the page shown.
    static void showPage(const Page& page) {
        if (pageShown(page)) return;
        if (GetParam().size.width() <= 920) {
            ASSERT_TRUE(UiProbe::click(QStringLiteral("menuButton")));
            ASSERT_TRUE(
                UiProbe::waitUntil([] { return UiProbe::read("menuDrawer", "position").toDouble() == 1.0; }));
        }
        for (const char* item : page.route)
            ASSERT_TRUE(UiProbe::click(QString::fromLatin1(item))) << item;
        ASSERT_TRUE(UiProbe::waitUntil([&] { return pageShown(page); }))
            << page.name << " shows its opener and the control after it";
    }
};

TEST_P(KeysAfterAPageDialogCloses, TabThenSpaceActOnTheControlAfterTheOpener) {
    const Case& c = GetParam();
    const Page& page = *c.page;
    if (c.close == Close::NoDialog) {
        ASSERT_NO_FATAL_FAILURE(pressOpenerAndSlideOff(page));
        ASSERT_FALSE(readBool(page.dialog, "visible")) << "the press opens no dialog";
    } else {
        ASSERT_TRUE(clickThroughX(page.opener));
        ASSERT_TRUE(UiProbe::waitUntil([&] { return readBool(page.dialog, "opened"); }));
        ASSERT_NO_FATAL_FAILURE(closeDialog(c));
        ASSERT_TRUE(UiProbe::waitUntil([&] { return !readBool(page.dialog, "visible"); }));
    }
    host().clearRecords();
    ASSERT_TRUE(pressKeyThroughX("Tab", Qt::Key_Tab));
    EXPECT_TRUE(holdsWithin(std::chrono::seconds(10), [&] { return keysOn(page.next, page.nextWithin); }))
        << "Tab took the keys to " << keysHolder();
    ASSERT_TRUE(pressKeyThroughX("space", Qt::Key_Space));
    EXPECT_TRUE(page.spaceActedOnNext()) << "Space acted on " << keysHolder();
    EXPECT_TRUE(readBool(page.opener, "visible")) << "the page stays";
}

// Each page at each width, closed each way, and the control.
std::vector<Case> everyCase() {
    const std::pair<const char*, Close> closes[] = {{"Escape", Close::Escape},
                                                    {"Cancel", Close::Cancel},
                                                    {"Action", Close::Action},
                                                    {"ClickBeside", Close::ClickBeside},
                                                    {"NoDialog", Close::NoDialog}};
    std::vector<Case> cases;
    for (const Page* page : {&kSpellCheck, &kSearchEngines}) {
        for (const auto& [width, size] : {std::pair{"Wide", kWide}, std::pair{"Narrow", kNarrow}}) {
            for (const auto& [how, close] : closes)
                cases.push_back({std::string(page->name) + width + how, page, size, close});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(PagesAndWidths, KeysAfterAPageDialogCloses, ::testing::ValuesIn(everyCase()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace kurno::qt::testing
