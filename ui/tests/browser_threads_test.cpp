// Drives libkurno_qt6_ui in a browser's own thread layout: the set-up calls on a browser thread that
// stays alive for the whole run, the user interface on a thread of its own, and the user's clicks and
// closes arriving through the X server rather than through Qt inside the process. What the user does
// must act without the host sending anything, so while a test waits for it, it looks only at the X
// server and never posts to the user-interface thread (a post would wake its loop), and what the loop
// handled first after the action tells whether the X server woke it. The tests share one library
// instance and run in this file's order.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ui/tests/first_event_watch.h"
#include "ui/tests/holds_within.h"
#include "ui/tests/loopback_listener.h"
#include "ui/tests/shown_texts.h"
#include "ui/tests/test_host.h"
#include "ui/tests/ui_probe.h"
#include "ui/tests/x11_window_probe.h"
#include "ui/tests/xdotool.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KURNO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(KURNO_ADDRESS_SANITIZER)
#define KURNO_ADDRESS_SANITIZER 1
#endif
#if defined(KURNO_ADDRESS_SANITIZER)
// From the sanitizer runtime (its header does not come with every compiler package).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace kurno::qt::testing {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;

constexpr const char* kTitle = "Kurno Settings";
// The window stands at 100, 100 without a parent and without a window manager.
constexpr int kWindowX = 100;
constexpr int kWindowY = 100;
// A point of the header and its colour in the light theme (blue900).
constexpr int kHeaderX = 600;
constexpr int kHeaderY = 28;
constexpr Rgb kLightHeader{0x39, 0x82, 0xF7};
// How long a test waits for the user's click or close to show: a bound, not a measure. Whether the
// X server woke the loop is told by what the loop handled first (FirstEventWatch), so the wait may
// outlast any load.
constexpr milliseconds kReactionPatience{60000};
// Before the user acts the loop rests: it has handled nothing for a second, so the frames and calls
// of what came before are over. A loop that never rests that long wakes by itself too often for
// the first event after an action to say who woke it.
constexpr milliseconds kRest{1000};
constexpr milliseconds kRestPatience{30000};
constexpr const char* kNeverRests = "the user-interface loop handled events every second for thirty seconds";
// A timer may come due in the moment between the user's action and the X server's wake: that attempt
// tells nothing, and another follows. A loop the X server does not wake handles the action first in
// no attempt.
constexpr int kAttempts = 3;

bool loopStarted() {
    const std::vector<std::string> all = host().history();
    return std::any_of(all.begin(), all.end(), [](const std::string& c) {
        return c.find("qtEventLoopStarted") != std::string::npos;
    });
}

bool hasMessage(const std::vector<LogLine>& logs, const std::string& text) {
    return std::any_of(logs.begin(), logs.end(),
                       [&](const LogLine& l) { return l.message.find(text) != std::string::npos; });
}

// What the process holds. Under AddressSanitizer resident memory also counts the shadow of every
// address range ever used, so the heap's live bytes stand in for it there.
long memoryInUseKiB() {
#if defined(KURNO_ADDRESS_SANITIZER)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
#endif
}

// The settings window as the X server shows it, once it is viewable and painted.
std::optional<unsigned long> paintedWindow(X11WindowProbe& x11, milliseconds limit) {
    std::optional<unsigned long> window;
    const bool painted = holdsWithin(limit, [&] {
        if (!window || !x11.viewable(*window)) window = x11.findWindow(kTitle);
        return window && x11.pixel(*window, kHeaderX, kHeaderY) == kLightHeader;
    });
    return painted ? window : std::nullopt;
}

// True when any pixel of the region differs between the two pictures.
bool regionDiffers(const Screenshot& a, const Screenshot& b, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; y += 2)
        for (int x = left; x < right; x += 2)
            if (!(a.at(x, y) == b.at(x, y))) return true;
    return false;
}

// Every text item under the root whose text holds the marker, with its text format.
std::vector<ShownText> textsHolding(const char* rootName, const QString& marker) {
    std::vector<ShownText> found;
    UiProbe::onGui([&] { collectTexts(UiProbe::find(QString::fromLatin1(rootName)), marker, found); });
    return found;
}

// Where an image named in a host text would be fetched from; nothing may ever connect.
const LoopbackListener& imageServer() {
    static const LoopbackListener listener;
    return listener;
}

std::string imageTag() {
    return "<img src=\"http://127.0.0.1:" + std::to_string(imageServer().port()) + "/x.png\">";
}

std::string markedTitle() {
    return imageTag() + "<b>Autofill</b>";
}

std::string markedButton() {
    return imageTag() + "<i>Set</i>";
}

// The browser sends its texts before it first shows the window.
void sendLocalisation() {
    exec({{"receiver", "common"},
          {"data",
           {{"func_name", "setLocalizationStrings"},
            {"args",
             {{{"menu_Additional_settings_settings", kTitle}},
              {{"autofillPageTitle", markedTitle()}},
              {{"label_Set_passcode_addittional_settings_passcode", markedButton()}}}}}}});
}

void navigate(const char* path) {
    exec({{"receiver", "settings"},
          {"data", {{"type", "functionCall"}, {"func_name", "navigateTo"}, {"args", {path}}}}});
}

class BrowserThreads : public ::testing::Test {
protected:
    void SetUp() override { host().clearRecords(); }
};

TEST_F(BrowserThreads, TheUserInterfaceThreadOwnsQtsEventLoop) {
    bool ownsDispatcher = false;
    UiProbe::onGui([&] {
        ownsDispatcher = QCoreApplication::eventDispatcher() == QThread::currentThread()->eventDispatcher();
    });
    EXPECT_TRUE(ownsDispatcher) << "the X connection wakes the dispatcher of Qt's main thread";
    EXPECT_FALSE(hasMessage(host().logs(), "was not created in the main() thread"));
}

TEST_F(BrowserThreads, SectionsAndDialogsAreMadeOnFirstUse) {
    host().ui().ShowSettingsFor(0);
    X11WindowProbe x11;
    ASSERT_TRUE(x11.connected()) << "run under xvfb-run";
    ASSERT_TRUE(paintedWindow(x11, milliseconds(20000)).has_value());
    auto made = [](const char* section) {
        return UiProbe::read(QString::fromLatin1(section), "item").value<QObject*>() != nullptr;
    };
    EXPECT_TRUE(made("profileSection")) << "the section shown first";
    for (const char* section : {"autofillSection", "passcodeSection", "vpnSection", "aboutSection"})
        EXPECT_FALSE(made(section)) << section;
    EXPECT_EQ(UiProbe::read(QStringLiteral("passcodeResetDialog"), "visible"), QVariant()) << "no dialog yet";

    navigate("passcodeBeenReset");
    ASSERT_TRUE(UiProbe::waitUntil([] { return UiProbe::read("passcodeResetDialog", "opened").toBool(); }));
    EXPECT_TRUE(made("passcodeSection"));
    EXPECT_FALSE(made("vpnSection"));
    ASSERT_TRUE(UiProbe::click(QStringLiteral("passcodeResetCancelButton")));
    ASSERT_TRUE(UiProbe::waitUntil([] { return !UiProbe::read("passcodeResetDialog", "visible").toBool(); }));
    EXPECT_TRUE(made("passcodeSection")) << "a section, once made, is kept";
    EXPECT_TRUE(UiProbe::read(QStringLiteral("passcodeResetDialog"), "visible").isValid())
        << "a dialog, once made, is kept";
}

TEST_F(BrowserThreads, HostTextsInTitlesAndButtonsShowAsPlainText) {
    const LoopbackListener& listener = imageServer();
    ASSERT_GT(listener.port(), 0);
    const std::string title = markedTitle();
    const std::string button = markedButton();
    host().ui().ShowSettingsFor(0);
    X11WindowProbe x11;
    ASSERT_TRUE(paintedWindow(x11, milliseconds(20000)).has_value());
    const QString marker = QStringLiteral("<img");
    struct Case {
        const char* path;   // where the host navigates
        const char* shown;  // what shows there once the navigation is over
        const char* root;   // what holds the text
        std::string text;
    };
    // The autofill section shows only for a moment: the password page is pushed over it right after.
    const Case cases[] = {
        {"passwords", "passwordPage", "autofillSection", title},
        {"passcodeBeenReset", "passcodeResetDialog", "passcodeResetSetButton", button},
    };
    for (const Case& c : cases) {
        navigate(c.path);
        ASSERT_TRUE(UiProbe::waitUntil([&] {
            const QObject* shown = UiProbe::find(QString::fromLatin1(c.shown));
            return shown && shown->property("visible").toBool();
        })) << c.path;
        const std::vector<ShownText> shown = textsHolding(c.root, marker);
        ASSERT_FALSE(shown.empty()) << c.root;
        for (const ShownText& s : shown) {
            EXPECT_EQ(s.text.toStdString(), c.text) << c.root;
            EXPECT_EQ(s.format, 0) << c.root << ": Text.PlainText";
        }
    }
    EXPECT_FALSE(listener.connectionWithin(milliseconds(500))) << "an image in a host text was fetched";
    ASSERT_TRUE(UiProbe::click(QStringLiteral("passcodeResetCancelButton")));
    ASSERT_TRUE(UiProbe::waitUntil(
        [] { return !UiProbe::find("passcodeResetDialog")->property("visible").toBool(); }));
}

// Which event the loop handled first after each attempt, when it was not the user's own.
std::string otherWakesText(const std::vector<HandledEvent>& wakes) {
    std::string text;
    for (const HandledEvent& wake : wakes)
        text += "\n  first handled after the action: " + describe(wake);
    return text;
}

// How long the action took to show, for judging a run's load: not a limit.
void printShownAfter(const char* action, std::chrono::steady_clock::time_point since,
                     size_t earlierAttempts) {
    const auto took = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - since);
    std::printf("[figure] the %s through the X server showed after %lld ms (attempt %zu)\n", action,
                static_cast<long long>(took.count()), earlierAttempts + 1);
}

constexpr const char* kUnseen =
    "the loop handled the action with none of its events seen: the user-interface thread is not Qt's "
    "main thread, whose loop the X connection wakes";

TEST_F(BrowserThreads, AClickThroughTheXServerActsWithoutAHostCommand) {
    X11WindowProbe x11;
    const std::optional<unsigned long> window = paintedWindow(x11, milliseconds(20000));
    ASSERT_TRUE(window.has_value());
    FirstEventWatch watch;
    struct Entry {
        const char* name;
        const char* shown;  // the menu's flag for its section
    };
    // Each attempt shows another section than the one before it, so each click repaints.
    const Entry entries[kAttempts] = {
        {"downloadsEntry", "downloads"}, {"searchEntry", "search"}, {"downloadsEntry", "downloads"}};
    std::vector<HandledEvent> otherWakes;
    for (const Entry& entry : entries) {
        const std::optional<QPoint> centre = screenCentre(entry.name);
        ASSERT_TRUE(centre.has_value()) << entry.name;
        ASSERT_FALSE(UiProbe::read("settingsMenu", entry.shown).toBool()) << entry.shown;
        ASSERT_TRUE(watch.waitForRest(kRest, kRestPatience)) << kNeverRests;
        // Taken at rest, so that only the click can change it.
        const std::optional<Screenshot> before = x11.grab(*window);
        ASSERT_TRUE(before.has_value());

        watch.arm();
        const auto clicked = std::chrono::steady_clock::now();
        ASSERT_TRUE(runXdotool("mousemove " + xdotoolPoint(*centre) + " click 1"));
        // The section shown right of the menu changes: watched on the X server alone.
        const bool repainted = holdsWithin(kReactionPatience, [&] {
            const std::optional<Screenshot> now = x11.grab(*window);
            return now && now->width == before->width && now->height == before->height &&
                   regionDiffers(*before, *now, 300, 80, before->width - 40, before->height - 20);
        });
        ASSERT_TRUE(repainted) << "the click took no effect within a minute" << otherWakesText(otherWakes);
        const std::optional<HandledEvent> first = watch.first();
        ASSERT_TRUE(first.has_value()) << kUnseen;
        if (first->pointer && first->toSettingsWindow) {
            printShownAfter("click", clicked, otherWakes.size());
            EXPECT_TRUE(UiProbe::read("settingsMenu", entry.shown).toBool()) << entry.shown;
            return;
        }
        otherWakes.push_back(*first);
    }
    ADD_FAILURE() << "the click took effect only when something else woke the loop"
                  << otherWakesText(otherWakes);
}

TEST_F(BrowserThreads, ACloseThroughTheXServerHidesTheWindowWithoutAHostCommand) {
    X11WindowProbe x11;
    FirstEventWatch watch;
    std::vector<HandledEvent> otherWakes;
    bool closedFirst = false;
    for (int attempt = 0; attempt < kAttempts && !closedFirst; ++attempt) {
        if (attempt > 0) host().ui().ShowSettingsFor(0);
        const std::optional<unsigned long> window = paintedWindow(x11, milliseconds(20000));
        ASSERT_TRUE(window.has_value());
        ASSERT_TRUE(watch.waitForRest(kRest, kRestPatience)) << kNeverRests;

        watch.arm();
        const auto closed = std::chrono::steady_clock::now();
        x11.requestClose(*window);
        ASSERT_TRUE(holdsWithin(kReactionPatience, [&] { return !x11.viewable(*window); }))
            << "the close took no effect within a minute" << otherWakesText(otherWakes);
        const std::optional<HandledEvent> first = watch.first();
        ASSERT_TRUE(first.has_value()) << kUnseen;
        closedFirst = first->type == QEvent::Close && first->toSettingsWindow;
        if (closedFirst)
            printShownAfter("close", closed, otherWakes.size());
        else
            otherWakes.push_back(*first);
    }
    EXPECT_TRUE(closedFirst) << "the close took effect only when something else woke the loop"
                             << otherWakesText(otherWakes);
    bool hiddenWithNativeWindow = false;
    UiProbe::onGui([&] {
        QQuickWindow* settings = UiProbe::settingsWindow();
        hiddenWithNativeWindow = settings && !settings->isVisible() && settings->handle() != nullptr;
    });
    EXPECT_TRUE(hiddenWithNativeWindow) << "a close by the user hides the window and keeps its native window";
    EXPECT_TRUE(UiProbe::read("settingsMenu", "profile").toBool()) << "hidden, it returns home";
}

// Each close by the user and reopen through the X server, painted each time: memory stays flat.
TEST_F(BrowserThreads, CloseAndReopenCyclesKeepMemoryFlat) {
    X11WindowProbe x11;
    auto cycle = [&]() -> bool {
        host().ui().ShowSettingsFor(0);
        const std::optional<unsigned long> window = paintedWindow(x11, milliseconds(20000));
        if (!window) return false;
        x11.requestClose(*window);
        return holdsWithin(milliseconds(20000), [&] { return !x11.viewable(*window); });
    };
    constexpr int kWarmUp = 10;
    constexpr int kCycles = 100;
    for (int i = 0; i < kWarmUp; ++i)
        ASSERT_TRUE(cycle()) << "warm-up cycle " << i;
    const long warmKiB = memoryInUseKiB();
    for (int i = 0; i < kCycles; ++i)
        ASSERT_TRUE(cycle()) << "cycle " << i;
    const long grownKiB = memoryInUseKiB() - warmKiB;
    std::printf("[figure] memory in use after %d warm-up cycles: %ld KiB; growth over %d more: %ld KiB\n",
                kWarmUp, warmKiB, kCycles, grownKiB);
    // One leaked window-sized image a cycle would be close to 300 MB here.
    EXPECT_LT(grownKiB, 8 * 1024);
}

}  // namespace
}  // namespace kurno::qt::testing

int main(int argc, char** argv) {
    using kurno::qt::testing::TestHost;
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [gtest flags] path/to/libkurno_qt6_ui.so\n", argv[0]);
        return 2;
    }
    TestHost& host = TestHost::instance();
    if (!host.load(argv[1])) return 2;

    // The browser's own thread makes the set-up calls and lives on until the end, never running Qt's loop.
    std::mutex mutex;
    std::condition_variable changed;
    bool setUpDone = false;
    bool released = false;
    std::thread browserThread([&] {
        host.setUp();
        std::unique_lock lock(mutex);
        setUpDone = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return setUpDone; });
    }
    host.configure([](kurno::qt::testing::HostFixtures& fixtures) {
        fixtures.setPreference("kurno.passcode.app_lock_area", true);
        fixtures.setPreference("kurno.passcode.profile_lock_area", false);
    });
    // The user interface gets a thread of its own, neither the set-up thread nor this one.
    std::thread userInterface([&host] {
        host.ui().InitQtLib();
        host.ui().InitQmlEngine();
        do {
            host.runLoop();
        } while (host.waitRerunOrFinish());
    });
    // The tests start once the loop runs (the library announces it), so none of them touches Qt first.
    if (!kurno::qt::testing::holdsWithin(std::chrono::seconds(20), kurno::qt::testing::loopStarted)) {
        std::fprintf(stderr, "the user interface did not announce its loop\n");
        std::_Exit(1);
    }
    kurno::qt::testing::sendLocalisation();
    const int result = RUN_ALL_TESTS();
    host.finish();
    host.ui().DestructQtLib();
    userInterface.join();
    kurno::qt::testing::endQtPoolThreads();
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    browserThread.join();
    return result;
}
