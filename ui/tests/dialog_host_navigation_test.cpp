// A page's dialog open as the host takes the window to another page: the dialog closes and goes
// with its page, and no script logs an error or a warning on the way. The control: the user closed
// the dialog before the host navigated. Runs after the program's other tests, on the same library
// instance.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSize>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "ui/tests/test_host.h"
#include "ui/tests/ui_probe.h"
#include "ui/tests/x_window_input.h"

namespace kurno::qt::testing {
namespace {

constexpr QSize kWide{1200, 800};

struct Page {
    const char* name;
    // Clicked in turn from the section menu to show the page.
    std::vector<const char*> route;
    const char* opener;
    const char* dialog;
    const char* cancelButton;
};

const Page kSpellCheck{"SpellCheck",
                       {"languagesEntry", "manageSpellCheckRow"},
                       "addWordButton",
                       "addWordDialog",
                       "addWordCancelButton"};
const Page kSearchEngines{"SearchEngines",
                          {"searchEntry", "manageSearchEnginesRow"},
                          "addSearchEngineButton",
                          "searchEngineDialog",
                          "engineCancelButton"};

struct Case {
    std::string name;
    const Page* page;
    const char* destination;  // where the host takes the window
    bool closedFirst;         // the user closed the dialog before
};

// Names the case in GoogleTest's messages.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

void navigate(const char* path) {
    exec({{"receiver", "settings"},
          {"data", {{"type", "functionCall"}, {"func_name", "navigateTo"}, {"args", {path}}}}});
}

bool readBool(const char* objectName, const char* property) {
    return UiProbe::read(QString::fromLatin1(objectName), property).toBool();
}

bool gone(const char* objectName) {
    return UiProbe::find(QString::fromLatin1(objectName)) == nullptr;
}

// A line a script logged as an error or a warning: QML names the file and line it ran.
bool isScriptComplaint(const LogLine& line) {
    return line.level >= QT_LOG_WARNING &&
           (line.file.find(".qml") != std::string::npos || line.message.find(".qml:") != std::string::npos);
}

class DialogOpenAsTheHostNavigates : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        host().ui().ShowSettingsFor(0);
        ASSERT_TRUE(UiProbe::waitUntil([] {
            QQuickWindow* window = UiProbe::settingsWindow();
            return window && window->isExposed() && QGuiApplication::focusWindow() == window;
        }));
        // Wide, the section menu open beside the page, whatever width the tests before left.
        ASSERT_TRUE(resizeThroughX(kWide));
        for (const char* item : GetParam().page->route)
            ASSERT_TRUE(UiProbe::click(QString::fromLatin1(item))) << item;
        ASSERT_TRUE(UiProbe::waitUntil([] { return readBool(GetParam().page->opener, "visible"); }));
    }
};

TEST_P(DialogOpenAsTheHostNavigates, ClosesAndGoesWithItsPageWithoutAScriptError) {
    const Case& c = GetParam();
    const Page& page = *c.page;
    ASSERT_TRUE(clickThroughX(page.opener));
    ASSERT_TRUE(UiProbe::waitUntil([&] { return readBool(page.dialog, "opened"); }));
    if (c.closedFirst) {
        ASSERT_TRUE(clickThroughX(page.cancelButton));
        ASSERT_TRUE(UiProbe::waitUntil([&] { return gone(page.dialog); }));
    }
    host().clearRecords();
    navigate(c.destination);
    EXPECT_TRUE(UiProbe::waitUntil([&] { return gone(page.opener); })) << "the page stays";
    EXPECT_TRUE(UiProbe::waitUntil([&] { return gone(page.dialog); })) << "the dialog stays";
    for (const LogLine& line : host().logs())
        EXPECT_FALSE(isScriptComplaint(line)) << line.file << ":" << line.line << ": " << line.message;
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (const Page* page : {&kSpellCheck, &kSearchEngines}) {
        for (const char* destination : {"home", "passwords"}) {
            for (const bool closedFirst : {false, true}) {
                std::string to = destination;
                to[0] = static_cast<char>(to[0] - 'a' + 'A');
                cases.push_back({std::string(page->name) + (closedFirst ? "ClosedThenTo" : "OpenTo") + to,
                                 page, destination, closedFirst});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(PagesAndDestinations, DialogOpenAsTheHostNavigates, ::testing::ValuesIn(everyCase()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace kurno::qt::testing
