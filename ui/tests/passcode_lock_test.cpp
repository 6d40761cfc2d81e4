// The passcode lock in a browser's thread layout, with the user's clicks, wheel turns, keys and
// pointer motion arriving through the X server (xdotool): what the lock page lets through, the
// activity notices, pictures of the pages in both themes, and that no code reaches a log or the
// standard streams. Runs after the program's other tests, on the same library instance.

#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ui/tests/artifacts.h"
#include "ui/tests/holds_within.h"
#include "ui/tests/test_host.h"
#include "ui/tests/title_lines.h"
#include "ui/tests/ui_probe.h"
#include "ui/tests/x11_window_probe.h"
#include "ui/tests/xdotool.h"

namespace kurno::qt::testing {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;

constexpr const char* kTitle = "Kurno Settings";
// base050 (the page) and base100 (the lock page) in each palette.
const Rgb kLightPage{0xF8, 0xF8, 0xF9};
const Rgb kDarkPage{0x37, 0x37, 0x40};
const Rgb kLightLockPage{0xF1, 0xF1, 0xF3};
// blue900, a switch that is on.
const Rgb kLightSwitchOn{0x39, 0x82, 0xF7};
const Rgb kDarkSwitchOn{0x72, 0xA8, 0xE9};
const Rgb kDarkLockPage{0x2B, 0x2B, 0x32};
// A point left of the menu entries, below the header, away from every dialog.
constexpr int kPageX = 5;
constexpr int kPageY = 400;

void hostCalls(const std::string& funcName, const json& args) {
    exec({{"receiver", "passcode"},
          {"data", {{"type", "functionCall"}, {"func_name", funcName}, {"args", args}}}});
}

void preference(const std::string& key, const json& value) {
    exec({{"receiver", "prefs"},
          {"data", {{"type", "preferenceResponse"}, {"callback_id", key}, {"args", json::array({value})}}}});
}

void setTheme(const char* theme) {
    exec({{"receiver", "common"}, {"data", {{"func_name", "setUiTheme"}, {"args", {theme}}}}});
}

// The "passcode" commands among those recorded, by function name (all for an empty name).
std::vector<json> passcodeCommandsIn(const std::vector<std::string>& commands,
                                     const std::string& funcName = "") {
    std::vector<json> found;
    for (const std::string& text : commands) {
        json command = json::parse(text, nullptr, false);
        if (!command.is_object() || command.value("receiver", "") != "passcode") continue;
        if (funcName.empty() || command["data"].value("func_name", "") == funcName)
            found.push_back(command["data"]);
    }
    return found;
}

std::vector<json> passcodeCommands() {
    return passcodeCommandsIn(host().commands());
}

std::vector<json> commandsNamed(const std::string& funcName) {
    return passcodeCommandsIn(host().commands(), funcName);
}

// The predicate runs under the host's lock: it reads only the records it is given.
bool waitForCommand(const std::string& funcName, size_t count = 1) {
    return host().waitForCommands([&](const std::vector<std::string>& commands) {
        return passcodeCommandsIn(commands, funcName).size() >= count;
    });
}

// The host's reply to the latest request of that function.
void answer(const std::string& funcName, bool success, const json& args = json::array()) {
    const std::vector<json> requests = commandsNamed(funcName);
    ASSERT_FALSE(requests.empty()) << funcName;
    exec({{"receiver", "passcode"},
          {"data",
           {{"type", "functionResponse"},
            {"callback_id", requests.back()["callback_id"]},
            {"success", success},
            {"args", args}}}});
}

// A marker that the user-interface thread has handled everything posted before it.
void drainGuiThread(const std::string& marker) {
    exec({{"receiver", "prefs"}, {"data", {{"type", marker}, {"callback_id", "k"}, {"args", {1}}}}});
    ASSERT_TRUE(host().waitForLogs([&](const std::vector<LogLine>& logs) {
        return std::any_of(logs.begin(), logs.end(),
                           [&](const LogLine& l) { return l.message == "Unknown command type: " + marker; });
    }));
}

// An item's centre in the window's own coordinates, as a screenshot of the window has them.
std::optional<QPoint> windowCentre(const char* objectName) {
    std::optional<QPoint> centre;
    UiProbe::onGui([&] {
        auto* item = qobject_cast<QQuickItem*>(UiProbe::find(QString::fromLatin1(objectName)));
        if (item && item->isVisible())
            centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    });
    return centre;
}

bool clickThroughX(const char* objectName) {
    const std::optional<QPoint> centre = screenCentre(objectName);
    return centre && runXdotool("mousemove " + xdotoolPoint(*centre) + " click 1");
}

bool isVisible(const char* objectName) {
    return UiProbe::read(QString::fromLatin1(objectName), "visible").toBool();
}

bool becomes(const char* objectName, const char* property, bool value) {
    return UiProbe::waitUntil(
        [&] { return UiProbe::read(QString::fromLatin1(objectName), property).toBool() == value; });
}

// Waits until the window's pixel satisfies the check (rendering is asynchronous), keeps the picture.
template <typename Check>
bool windowShowsAt(int x, int y, Check check, const std::string& screenshotName) {
    X11WindowProbe probe;
    std::optional<Screenshot> last;
    const bool shown = holdsWithin(milliseconds(10000), [&] {
        const std::optional<unsigned long> window = probe.findWindow(kTitle);
        if (!window) return false;
        last = probe.grab(*window);
        return last && last->width > x && last->height > y && check(last->at(x, y));
    });
    if (last) {
        EXPECT_TRUE(savePng(*last, artifactPath(screenshotName)));
    }
    return shown;
}

// The settings window shown and painted, with the passcode section selected and a passcode set.
void showPasscodeSection() {
    host().ui().ShowSettingsFor(0);
    X11WindowProbe x11;
    ASSERT_TRUE(holdsWithin(milliseconds(20000), [&] {
        const std::optional<unsigned long> window = x11.findWindow(kTitle);
        return window && x11.viewable(*window);
    }));
    ASSERT_TRUE(UiProbe::waitUntil([] {
        QQuickWindow* window = UiProbe::settingsWindow();
        return window && window->isExposed();
    }));
    // The menu slides in when the window first shows.
    ASSERT_TRUE(UiProbe::waitUntil([] { return UiProbe::read("menuDrawer", "position").toDouble() == 1.0; }));
    ASSERT_TRUE(clickThroughX("passcodeEntry"));
    ASSERT_TRUE(becomes("settingsMenu", "passcode", true));
    preference("kurno.passcode.app_lock_area", true);
    preference("kurno.passcode.profile_lock_area", false);
    preference("kurno.passcode.hash", "c2FsdGVk");
    ASSERT_TRUE(becomes("changePasscodeRow", "visible", true));
}

bool entryOpened(const char* flowName) {
    return UiProbe::waitUntil([flowName] {
        QObject* flow = UiProbe::find(QString::fromLatin1(flowName));
        QObject* dialog = flow ? flow->property("entryDialog").value<QObject*>() : nullptr;
        return dialog && dialog->property("opened").toBool();
    });
}

void lockAndWaitForEntry() {
    hostCalls("lock", json::array());
    ASSERT_TRUE(becomes("lockLayer", "opened", true));
    ASSERT_TRUE(entryOpened("lockerEntryFlow"));
}

void unlockAndWait() {
    hostCalls("unlock", json::array());
    ASSERT_TRUE(becomes("lockLayer", "visible", false));
}

class PasscodeLock : public ::testing::Test {
protected:
    void SetUp() override { host().clearRecords(); }
};

TEST_F(PasscodeLock, SectionLockPageAndEntryDialogInBothThemes) {
    showPasscodeSection();
    struct Theme {
        const char* name;
        Rgb page;
        Rgb switchOn;
        Rgb lockPage;
    };
    for (const Theme& theme : {Theme{"light", kLightPage, kLightSwitchOn, kLightLockPage},
                               Theme{"dark", kDarkPage, kDarkSwitchOn, kDarkLockPage}}) {
        setTheme(theme.name);
        const std::string suffix = std::string("-") + theme.name + ".png";
        // The switch's rail, left of its pin, in blue900: the section shows the passcode as set.
        const std::optional<QPoint> passcodeSwitch = windowCentre("enablePasscodeSwitch");
        ASSERT_TRUE(passcodeSwitch.has_value());
        EXPECT_TRUE(windowShowsAt(
            passcodeSwitch->x() - 8, passcodeSwitch->y(), [&](const Rgb& p) { return p == theme.switchOn; },
            "passcode-section" + suffix))
            << theme.name;
        EXPECT_TRUE(windowShowsAt(
            kPageX, kPageY, [&](const Rgb& p) { return p == theme.page; }, "passcode-section" + suffix))
            << theme.name;
        expectTitlesOnOneLine(std::string("passcode-section-") + theme.name);

        ASSERT_TRUE(clickThroughX("changePasscodeRow"));
        ASSERT_TRUE(entryOpened("passcodeEntryFlow"));
        EXPECT_TRUE(windowShowsAt(
            kPageX, kPageY, [&](const Rgb& p) { return p != theme.page; }, "passcode-entry-dialog" + suffix))
            << theme.name << ": the dialog dims the page";
        expectTitlesOnOneLine(std::string("passcode-entry-dialog-") + theme.name);

        lockAndWaitForEntry();
        EXPECT_TRUE(windowShowsAt(
            kPageX, kPageY, [&](const Rgb& p) { return p == theme.lockPage; }, "passcode-lock-page" + suffix))
            << theme.name;
        unlockAndWait();
    }
    setTheme("light");
    drainGuiThread("after-theme-back");
}

// Every place a control was, clicked, scrolled and typed at through the X server, and Tab pressed
// over and over: nothing behind the lock page acts. Only the code cells take the digits.
TEST_F(PasscodeLock, LockedWindowLetsNothingThroughToThePageBehind) {
    showPasscodeSection();
    std::vector<QPoint> places;
    for (const char* name : {"profileEntry", "downloadsEntry", "passcodeEntry", "enablePasscodeRow",
                             "lockAreasRow", "autoLockBox", "changePasscodeRow"}) {
        const std::optional<QPoint> centre = screenCentre(name);
        ASSERT_TRUE(centre.has_value()) << name;
        places.push_back(*centre);
    }
    lockAndWaitForEntry();
    host().clearRecords();

    for (const QPoint& place : places) {
        ASSERT_TRUE(runXdotool("mousemove " + xdotoolPoint(place) +
                               " click 1 click 4 click 5 key Return space Down"));
    }
    // Tab to every focusable item, and Space on each: what takes focus must not be behind the page.
    bool focusStayedOnTop = true;
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(runXdotool("key Tab space"));
        drainGuiThread("after-tab-" + std::to_string(i));
        UiProbe::onGui([&] {
            QQuickWindow* window = UiProbe::settingsWindow();
            QQuickItem* focus = window ? window->activeFocusItem() : nullptr;
            for (const char* behind : {"settingsContent", "settingsHeader", "settingsMenu"}) {
                auto* item = qobject_cast<QQuickItem*>(UiProbe::find(QString::fromLatin1(behind)));
                if (focus && item && (item == focus || item->isAncestorOf(focus))) {
                    focusStayedOnTop = false;
                }
            }
        });
    }
    EXPECT_TRUE(focusStayedOnTop) << "Tab reached an item behind the lock page";
    EXPECT_TRUE(UiProbe::read("settingsMenu", "passcode").toBool()) << "the menu changed section";
    EXPECT_EQ(UiProbe::read("pageStack", "depth").toInt(), 1);
    QObject* sectionFlow = UiProbe::find(QStringLiteral("passcodeEntryFlow"));
    ASSERT_NE(sectionFlow, nullptr);
    EXPECT_FALSE(sectionFlow->property("entryDialog").value<QObject*>()->property("visible").toBool());
    for (const json& data : passcodeCommands())
        EXPECT_EQ(data.value("func_name", ""), "notifyMouseMoved") << data.dump();

    // The digits go to the code cells and nowhere else.
    ASSERT_TRUE(clickThroughX("codeCell0"));
    ASSERT_TRUE(runXdotool("type 135790"));
    ASSERT_TRUE(waitForCommand("tryUnlock"));
    const std::vector<json> unlocks = commandsNamed("tryUnlock");
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_EQ(unlocks[0]["args"], json::array({"135790"}));
    answer("tryUnlock", true);
    unlockAndWait();
}

TEST_F(PasscodeLock, LockWithoutAppOrProfileAreaLeavesTheWindowUsable) {
    showPasscodeSection();
    preference("kurno.passcode.app_lock_area", false);
    hostCalls("lock", json::array());
    drainGuiThread("after-lock-without-areas");
    EXPECT_FALSE(isVisible("lockLayer"));
    ASSERT_TRUE(clickThroughX("downloadsEntry"));
    EXPECT_TRUE(becomes("settingsMenu", "downloads", true)) << "the window still takes clicks";
    hostCalls("unlock", json::array());
    preference("kurno.passcode.app_lock_area", true);
    ASSERT_TRUE(clickThroughX("passcodeEntry"));
    ASSERT_TRUE(becomes("settingsMenu", "passcode", true));
}

TEST_F(PasscodeLock, ResetPasscodeDialogStartsTheEnableFlow) {
    showPasscodeSection();
    exec(
        {{"receiver", "settings"},
         {"data", {{"type", "functionCall"}, {"func_name", "navigateTo"}, {"args", {"passcodeBeenReset"}}}}});
    ASSERT_TRUE(becomes("passcodeResetDialog", "opened", true));
    ASSERT_TRUE(clickThroughX("passcodeResetSetButton"));
    ASSERT_TRUE(becomes("setPasscodeDialog", "opened", true));
    EXPECT_TRUE(UiProbe::read("setPasscodeDialog", "isFirstSetTitle").toBool());
    EXPECT_FALSE(UiProbe::read("setPasscodeDialog", "confirmStep").toBool());
    ASSERT_TRUE(clickThroughX("setPasscodeCancelButton"));
    ASSERT_TRUE(becomes("setPasscodeDialog", "visible", false));
    for (const json& data : passcodeCommands())
        EXPECT_EQ(data.value("func_name", ""), "notifyMouseMoved")
            << "nothing is set until a code is confirmed";
}

// The host's functions are checked against what they take, logged when they do not fit, and
// applied all the same; lock windows for browser windows are never made, so removing one is silent.
TEST_F(PasscodeLock, HostFunctionMismatchesAreLoggedAndApplied) {
    hostCalls("attemptsCount", json::array({2, "extra"}));
    hostCalls("lockInput", json::array({"soon"}));
    hostCalls("selfDestruct", json::array());
    hostCalls("createLocker", json::array({"0x2a"}));
    hostCalls("destroyLocker", json::array({"0x2a"}));
    drainGuiThread("after-host-functions");
    const std::vector<LogLine> logs = host().logs();
    auto logged = [&](const std::string& start, LogLevel level) {
        return std::any_of(logs.begin(), logs.end(), [&](const LogLine& l) {
            return l.message.find(start) != std::string::npos && l.level == level;
        });
    };
    EXPECT_TRUE(logged("Wrong number of arguments at attemptsCount", QT_LOG_CRITICAL));
    EXPECT_TRUE(logged("Wrong argument type at lockInput", QT_LOG_CRITICAL));
    EXPECT_TRUE(logged("Unknown function selfDestruct", QT_LOG_WARNING));
    for (const LogLine& line : logs)
        EXPECT_EQ(line.message.find("0x2a"), std::string::npos)
            << "a lock window was looked for: " << line.message;
    hostCalls("unlockInput", json::array());
    hostCalls("attemptsCount", json::array({3}));
    drainGuiThread("after-host-functions-reset");
}

// Pointer motion through the X server: at most one notice per 100 ms of motion, none at rest.
TEST_F(PasscodeLock, PointerMotionSendsAtMostTenNoticesASecond) {
    showPasscodeSection();
    const QRect frame = UiProbe::windowGeometry();
    std::ostringstream moves;
    // About a second and a half of motion: xdotool pauses between the moves, the test does not.
    for (int step = 0; step < 150; ++step)
        moves << "mousemove " << frame.x() + 200 + (step % 2) * 400 + step << " " << frame.y() + 150 + step
              << " sleep 0.01 ";
    host().clearRecords();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(runXdotool(moves.str()));
    const auto moving = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - started);
    // Under load the window may still be reading the X server's queued motion after xdotool ends:
    // count once a few hundred milliseconds pass without a new notice.
    // The notices all came between the start and the last check that still saw a new one, so
    // that span bounds them, at one a 100 ms.
    size_t notices = 0;
    auto lastChange = std::chrono::steady_clock::now();
    for (int check = 0; check < 20; ++check) {
        drainGuiThread("after-motion");
        const size_t seen = commandsNamed("notifyMouseMoved").size();
        if (check > 0 && seen == notices) break;
        notices = seen;
        lastChange = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(milliseconds(300));
    }
    const auto noticed = std::max(moving, std::chrono::duration_cast<milliseconds>(lastChange - started));
    const size_t allowed = static_cast<size_t>(noticed.count() / 100) + 1;
    std::printf("[figure] %zu activity notices over %lld ms of pointer motion\n", notices,
                static_cast<long long>(moving.count()));
    EXPECT_GE(notices, 2u) << "motion over the window tells the host";
    EXPECT_LE(notices, allowed);
    drainGuiThread("at-rest");
    EXPECT_EQ(commandsNamed("notifyMouseMoved").size(), notices) << "no notice while the pointer rests";
}

// Reads what a file descriptor received while the capture lived, then passes it on.
class StreamCapture {
public:
    explicit StreamCapture(int fd) : fd_(fd) {
        std::fflush(nullptr);
        file_ = std::tmpfile();
        saved_ = dup(fd_);
        if (file_ && saved_ >= 0) dup2(fileno(file_), fd_);
    }
    ~StreamCapture() { release(); }
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    std::string release() {
        if (saved_ < 0) return text_;
        std::fflush(nullptr);
        dup2(saved_, fd_);
        close(saved_);
        saved_ = -1;
        if (file_) {
            std::rewind(file_);
            char buffer[4096];
            size_t read = 0;
            while ((read = std::fread(buffer, 1, sizeof buffer, file_)) > 0)
                text_.append(buffer, read);
            std::fclose(file_);
            file_ = nullptr;
        }
        // Passed on, so that nothing the run printed (failures included) is lost.
        if (::write(fd_, text_.data(), text_.size()) < 0) std::perror("stream capture");
        return text_;
    }

private:
    int fd_;
    int saved_ = -1;
    std::FILE* file_ = nullptr;
    std::string text_;
};

// Enable, a wrong and a right check, a change, an unlock and an e-mail reset, each with its own
// code: none of the codes shows in any log line or on the standard streams.
TEST_F(PasscodeLock, NoCodeReachesTheLogOrTheStandardStreams) {
    const std::vector<std::string> codes = {"314159", "271828", "161803", "141421", "173205", "223606"};
    showPasscodeSection();
    host().configure([](HostFixtures& fixtures) {
        const json account{{"email", "user@example.org"}, {"isVerified", true}};
        fixtures.setReply("SyncSetupGetStoredAccounts", json::array({json::array({account})}));
    });
    exec({{"receiver", "settings"},
          {"data",
           {{"type", "event"},
            {"callback_id", "sync-status-changed"},
            {"args", json::array({json{{"signedIn", true}}})}}}});
    ASSERT_TRUE(host().waitForCommands([](const std::vector<std::string>& sent) {
        return std::any_of(sent.begin(), sent.end(), [](const std::string& c) {
            return c.find("SyncSetupGetStoredAccounts") != std::string::npos;
        });
    }));
    drainGuiThread("after-sign-in");
    host().clearRecords();
    StreamCapture out(STDOUT_FILENO);
    StreamCapture err(STDERR_FILENO);

    auto typeCode = [](const std::string& code) { return runXdotool("type " + code); };
    // A wrong check, then the change flow with the right one and a new code.
    ASSERT_TRUE(clickThroughX("changePasscodeRow"));
    ASSERT_TRUE(entryOpened("passcodeEntryFlow"));
    ASSERT_TRUE(typeCode(codes[0]));
    ASSERT_TRUE(waitForCommand("tryCheckPasscode"));
    answer("tryCheckPasscode", false);
    hostCalls("attemptsCount", json::array({2}));
    ASSERT_TRUE(typeCode(codes[1]));
    ASSERT_TRUE(waitForCommand("tryCheckPasscode", 2));
    answer("tryCheckPasscode", true);
    ASSERT_TRUE(becomes("setPasscodeDialog", "opened", true)) << json(passcodeCommands()).dump();
    ASSERT_TRUE(typeCode(codes[2]));
    ASSERT_TRUE(runXdotool("key Return"));
    ASSERT_TRUE(typeCode(codes[2]));
    ASSERT_TRUE(runXdotool("key Return"));
    ASSERT_TRUE(waitForCommand("updatePasscode"));
    answer("updatePasscode", true);
    hostCalls("attemptsCount", json::array({3}));

    // Unlock on the lock page, after a forgotten code is reset by e-mail.
    lockAndWaitForEntry();
    ASSERT_TRUE(typeCode(codes[3]));
    ASSERT_TRUE(waitForCommand("tryUnlock"));
    answer("tryUnlock", false);
    ASSERT_TRUE(clickThroughX("forgotPasscodeButton"));
    ASSERT_TRUE(becomes("resetEmailField", "visible", true));
    ASSERT_TRUE(waitForCommand("maskEmail"));
    answer("maskEmail", true, json::array({"u***@example.org"}));
    ASSERT_TRUE(runXdotool("type user@example.org"));
    ASSERT_TRUE(runXdotool("key Return"));
    ASSERT_TRUE(becomes("resetCodeInput", "visible", true));
    ASSERT_TRUE(typeCode(codes[4]));
    ASSERT_TRUE(waitForCommand("resetPasscode"));
    answer("resetPasscode", true);
    ASSERT_TRUE(becomes("resetCodeInput", "visible", false));
    ASSERT_TRUE(typeCode(codes[5]));
    ASSERT_TRUE(waitForCommand("tryUnlock", 2));
    answer("tryUnlock", true);
    unlockAndWait();
    drainGuiThread("after-code-flows");

    const std::string outText = out.release();
    const std::string errText = err.release();
    const std::string streams = outText + errText;
    const std::vector<json> sent = passcodeCommands();
    for (const std::string& code : codes) {
        const bool wasSent = std::any_of(sent.begin(), sent.end(), [&](const json& data) {
            return data.dump().find(code) != std::string::npos;
        });
        EXPECT_TRUE(wasSent) << "the flow did not reach the host with its code";
        for (const LogLine& line : host().logs())
            EXPECT_EQ(line.message.find(code), std::string::npos) << "a code in the log: " << line.message;
        EXPECT_EQ(streams.find(code), std::string::npos) << "a code on a standard stream";
    }
}

}  // namespace
}  // namespace kurno::qt::testing
