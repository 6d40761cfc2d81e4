// Escape pressed through the X server, as a user presses it, on a dialog left open across a change
// of the window: narrower then wider again (the menu's drawer closes and reopens), locked then
// unlocked, another theme, hidden then shown. A dialog that closes on Escape closes; one that
// stays open keeps the keys. Runs after the program's other tests, on the same library instance.

#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "ui/tests/holds_within.h"
#include "ui/tests/test_host.h"
#include "ui/tests/ui_probe.h"
#include "ui/tests/x11_window_probe.h"
#include "ui/tests/x_window_input.h"

namespace kurno::qt::testing {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;

constexpr const char* kTitle = "Kurno Settings";
constexpr QSize kWide{1200, 800};
constexpr QSize kNarrow{700, 600};
// The page's colour (base050) in each theme.
const QColor kLightPage{0xF8, 0xF8, 0xF9};
const QColor kDarkPage{0x37, 0x37, 0x40};

void navigate(const char* path) {
    exec({{"receiver", "settings"},
          {"data", {{"type", "functionCall"}, {"func_name", "navigateTo"}, {"args", {path}}}}});
}

void hostCalls(const std::string& funcName) {
    exec({{"receiver", "passcode"},
          {"data", {{"type", "functionCall"}, {"func_name", funcName}, {"args", json::array()}}}});
}

void preference(const std::string& key, const json& value) {
    exec({{"receiver", "prefs"},
          {"data", {{"type", "preferenceResponse"}, {"callback_id", key}, {"args", json::array({value})}}}});
}

bool readBool(const char* objectName, const char* property) {
    return UiProbe::read(QString::fromLatin1(objectName), property).toBool();
}

bool becomes(const char* objectName, const char* property, bool value) {
    return UiProbe::waitUntil([=] { return readBool(objectName, property) == value; });
}

bool drawerAt(double position) {
    return UiProbe::waitUntil(
        [position] { return UiProbe::read("menuDrawer", "position").toDouble() == position; });
}

// True while the keys go to the pop-up or to an item inside it.
bool holdsTheKeys(const char* popupName) {
    return readBool(popupName, "activeFocus");
}

bool lockPageHoldsTheKeys() {
    bool holds = false;
    UiProbe::onGui([&] {
        QObject* flow = UiProbe::find(QStringLiteral("lockerEntryFlow"));
        QObject* entry = flow ? flow->property("entryDialog").value<QObject*>() : nullptr;
        holds = entry && entry->property("activeFocus").toBool();
    });
    return holds;
}

// The settings window shown, painted and holding the X server's keyboard focus, where the keys
// that xdotool sends go.
void showSettings() {
    host().ui().ShowSettingsFor(0);
    ASSERT_TRUE(UiProbe::waitUntil([] {
        QQuickWindow* window = UiProbe::settingsWindow();
        return window && window->isExposed() && QGuiApplication::focusWindow() == window;
    }));
}

std::optional<unsigned long> xWindow() {
    X11WindowProbe x11;
    return x11.findWindow(kTitle);
}

bool pageShows(const QColor& colour) {
    return UiProbe::waitUntil([&] {
        return UiProbe::find(QStringLiteral("settingsPage"))->property("color").value<QColor>() == colour;
    });
}

bool pressEscapeThroughX() {
    return pressKeyThroughX("Escape", Qt::Key_Escape);
}

// ---- The dialogs -------------------------------------------------------------------------------

struct Dialog {
    const char* name;
    const char* cancelButton;
    bool closesOnEscape;
    void (*open)();
};

// Opens once its row is clicked: only a signed-in profile shows the row.
void openLogOut() {
    ASSERT_TRUE(UiProbe::click(QStringLiteral("profileLogOutRow")));
    ASSERT_TRUE(becomes("logOutDialog", "opened", true));
}

// The host opens it after a passcode was reset by e-mail.
void openPasscodeReset() {
    navigate("passcodeBeenReset");
    ASSERT_TRUE(becomes("passcodeResetDialog", "opened", true));
}

// The profile page opens it when the host answers that passwords would sync without encryption.
void openPasswordsSync() {
    QObject* dialog = nullptr;
    ASSERT_TRUE(UiProbe::waitUntil([&] {
        dialog = UiProbe::read("profilePage", "passwordEncryptionDialog").value<QObject*>();
        return dialog != nullptr;
    }));
    UiProbe::onGui([dialog] { QMetaObject::invokeMethod(dialog, "open"); });
    ASSERT_TRUE(becomes("passwordEncryptionDialog", "opened", true));
}

const Dialog kLogOut{"logOutDialog", "logOutCancelButton", true, openLogOut};
const Dialog kPasscodeReset{"passcodeResetDialog", "passcodeResetCancelButton", true, openPasscodeReset};
const Dialog kPasswordsSync{"passwordEncryptionDialog", "passwordEncryptionCancelButton", false,
                            openPasswordsSync};

// ---- The window's changes, each with the dialog opened where a user or the host opens it -------

void noChange(const Dialog& dialog) {
    ASSERT_NO_FATAL_FAILURE(dialog.open());
}

void narrowThenWide(const Dialog& dialog) {
    ASSERT_NO_FATAL_FAILURE(dialog.open());
    ASSERT_TRUE(resizeThroughX(kNarrow));
    ASSERT_TRUE(resizeThroughX(kWide));
}

// The lock while it shows: its code input holds the keys.
void lockAndWait() {
    hostCalls("lock");
    ASSERT_TRUE(becomes("lockLayer", "opened", true));
    ASSERT_TRUE(UiProbe::waitUntil(lockPageHoldsTheKeys)) << "the lock page's code input takes the keys";
}

void unlockAndWait() {
    hostCalls("unlock");
    ASSERT_TRUE(becomes("lockLayer", "visible", false));
    ASSERT_TRUE(drawerAt(1.0)) << "the menu reopens";
}

// Only the profile area locked: the page's dialogs stay open under the lock.
void lockThenUnlock(const Dialog& dialog) {
    preference("kurno.passcode.app_lock_area", false);
    preference("kurno.passcode.profile_lock_area", true);
    ASSERT_NO_FATAL_FAILURE(dialog.open());
    ASSERT_NO_FATAL_FAILURE(lockAndWait());
    ASSERT_TRUE(readBool(dialog.name, "visible")) << "the profile's lock closes no dialog";
    ASSERT_NO_FATAL_FAILURE(unlockAndWait());
}

// The whole browser locked, which closes every dialog; the host opens this one while the lock shows.
void openedWhileLocked(const Dialog& dialog) {
    ASSERT_NO_FATAL_FAILURE(lockAndWait());
    ASSERT_NO_FATAL_FAILURE(dialog.open());
    EXPECT_TRUE(lockPageHoldsTheKeys()) << "a dialog opened under the lock takes no key from it";
    ASSERT_NO_FATAL_FAILURE(unlockAndWait());
}

void darkThenLightTheme(const Dialog& dialog) {
    ASSERT_NO_FATAL_FAILURE(dialog.open());
    exec({{"receiver", "common"}, {"data", {{"func_name", "setUiTheme"}, {"args", {"dark"}}}}});
    ASSERT_TRUE(pageShows(kDarkPage));
    exec({{"receiver", "common"}, {"data", {{"func_name", "setUiTheme"}, {"args", {"light"}}}}});
    ASSERT_TRUE(pageShows(kLightPage));
}

// Hiding closes every dialog: once the window shows again, the user opens it anew.
void hideThenShow(const Dialog& dialog) {
    ASSERT_NO_FATAL_FAILURE(dialog.open());
    const std::optional<unsigned long> window = xWindow();
    ASSERT_TRUE(window.has_value());
    X11WindowProbe x11;
    x11.requestClose(*window);
    ASSERT_TRUE(holdsWithin(milliseconds(20000), [&] { return !x11.viewable(*window); }));
    ASSERT_TRUE(becomes(dialog.name, "visible", false));
    ASSERT_NO_FATAL_FAILURE(showSettings());
    ASSERT_TRUE(drawerAt(1.0));
    ASSERT_TRUE(becomes("profileLogOutRow", "visible", true));
    ASSERT_NO_FATAL_FAILURE(dialog.open());
}

struct Case {
    const char* name;
    const Dialog* dialog;
    void (*change)(const Dialog&);
};

// Names the case in GoogleTest's messages.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

const Case kCases[] = {
    {"LogOutWithoutChange", &kLogOut, noChange},
    {"LogOutNarrowThenWide", &kLogOut, narrowThenWide},
    {"LogOutLockThenUnlock", &kLogOut, lockThenUnlock},
    {"LogOutDarkThenLightTheme", &kLogOut, darkThenLightTheme},
    {"LogOutHideThenShow", &kLogOut, hideThenShow},
    {"PasscodeResetWithoutChange", &kPasscodeReset, noChange},
    {"PasscodeResetNarrowThenWide", &kPasscodeReset, narrowThenWide},
    {"PasscodeResetOpenedWhileLocked", &kPasscodeReset, openedWhileLocked},
    {"PasswordsSyncWithoutChange", &kPasswordsSync, noChange},
    {"PasswordsSyncNarrowThenWide", &kPasswordsSync, narrowThenWide},
    {"PasswordsSyncLockThenUnlock", &kPasswordsSync, lockThenUnlock},
    {"PasswordsSyncDarkThenLightTheme", &kPasswordsSync, darkThenLightTheme},
    {"PasswordsSyncHideThenShow", &kPasswordsSync, hideThenShow},
};

class EscapeAfterAWindowChange : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        host().clearRecords();
        ASSERT_NO_FATAL_FAILURE(showSettings());
        ASSERT_TRUE(resizeThroughX(kWide));
        host().configure([](HostFixtures& fixtures) {
            fixtures.setReply(
                "SyncSetupGetStoredAccounts",
                json::array({json::array({{{"email", "user@example.org"}, {"isVerified", true}}})}));
        });
        host().pushEvent("sync-status-changed", json::array({{{"signedIn", true}}}));
        navigate("home");
        ASSERT_TRUE(becomes("profileLogOutRow", "visible", true));
    }

    // Leaves the window as the program's other tests know it: unlocked, light, no dialog open.
    void TearDown() override {
        const Dialog& dialog = *GetParam().dialog;
        hostCalls("unlock");
        EXPECT_TRUE(becomes("lockLayer", "visible", false));
        preference("kurno.passcode.app_lock_area", true);
        preference("kurno.passcode.profile_lock_area", false);
        exec({{"receiver", "common"}, {"data", {{"func_name", "setUiTheme"}, {"args", {"light"}}}}});
        EXPECT_TRUE(pageShows(kLightPage));
        if (readBool(dialog.name, "visible")) {
            EXPECT_TRUE(UiProbe::click(QString::fromLatin1(dialog.cancelButton)));
            EXPECT_TRUE(becomes(dialog.name, "visible", false));
        }
        navigate("home");
    }
};

TEST_P(EscapeAfterAWindowChange, ReachesTheOpenDialog) {
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.change(*c.dialog));
    ASSERT_TRUE(readBool(c.dialog->name, "opened"));
    ASSERT_TRUE(pressEscapeThroughX());
    if (c.dialog->closesOnEscape) {
        EXPECT_FALSE(readBool(c.dialog->name, "visible")) << "Escape closes the dialog";
    } else {
        EXPECT_TRUE(readBool(c.dialog->name, "opened")) << "the dialog stays open on Escape";
        EXPECT_TRUE(holdsTheKeys(c.dialog->name)) << "the keys, Escape too, reach the dialog";
    }
}

INSTANTIATE_TEST_SUITE_P(WindowChanges, EscapeAfterAWindowChange, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kurno::qt::testing
