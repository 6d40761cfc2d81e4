#include "ui/kurno_qt_api.h"

#include <QString>
#include <QtGlobal>
#include <mutex>
#include <optional>
#include <string>

#include "ui/qt_app_container.h"

using kurno::qt::ChromeCommandCallback;
using kurno::qt::ChromeCommandHandler;
using kurno::qt::QtAppContainer;
using kurno::qt::qtBox;

namespace {

// Qt takes the first thread that makes a QObject for its main thread, and the X connection wakes only
// the main thread's event loop. The set-up calls come from a browser thread that may stay alive and
// never runs the loop, so they must not make any QObject: what they set waits here until InitQtLib
// makes the container on the thread that runs the user interface.
struct PendingSetUp {
    bool resourcesRegistered = false;
    int argc = 0;
    char** argv = nullptr;
    ChromeCommandHandler handler = nullptr;
    ChromeCommandCallback callback = nullptr;
    bool hasCommandSink = false;
    // Qt reads its logging configuration files (QFile objects) when rules are first set.
    std::optional<std::string> logRules;
};

std::mutex gSetUpMutex;
PendingSetUp gPending;

// Called with gSetUpMutex held.
QtAppContainer* ensureContainer() {
    if (QtAppContainer* box = qtBox.load()) return box;
    auto* created = new QtAppContainer;
    created->leaveCreatingThread();
    if (gPending.argv) created->setArgcArgv(gPending.argc, gPending.argv);
    if (gPending.hasCommandSink) created->setChromeCommandCallback(gPending.handler, gPending.callback);
    if (gPending.logRules) QtAppContainer::setLogCategories(gPending.logRules->c_str());
    qtBox.store(created);
    return created;
}

// True when the set-up may go on: the resources are registered or the container exists.
bool requireSetUp(const char* entry) {
    if (gPending.resourcesRegistered || qtBox.load()) return true;
    qWarning("%s: call initResources or InitQtLib first", entry);
    return false;
}

}  // namespace

// The QML modules and the icons register themselves when the library loads; what stays of this call
// is its place at the head of the set-up.
void initResources() {
    std::lock_guard lock(gSetUpMutex);
    gPending.resourcesRegistered = true;
}

namespace kurno::qt {

void SetArgcArgv(int argc, char** argv) {
    std::lock_guard lock(gSetUpMutex);
    if (!requireSetUp("SetArgcArgv")) return;
    if (QtAppContainer* box = qtBox.load()) {
        box->setArgcArgv(argc, argv);
        return;
    }
    gPending.argc = argc;
    gPending.argv = argv;
}

bool InitQtLib() {
    QtAppContainer* box = nullptr;
    {
        std::lock_guard lock(gSetUpMutex);
        box = ensureContainer();
    }
    return box->startQtApp();
}

void SetLogCategories(const char* rules) {
    std::lock_guard lock(gSetUpMutex);
    if (qtBox.load()) {
        QtAppContainer::setLogCategories(rules);
        return;
    }
    gPending.logRules = rules ? rules : "";
}

void InitQmlEngine() {
    QtAppContainer* box = qtBox.load();
    if (!box || !box->hasApplication()) {
        qWarning("InitQmlEngine: call InitQtLib first");
        return;
    }
    box->startQmlEngine();
}

void ExecQtCommand(const char* jsonCommand) {
    if (QtAppContainer* box = qtBox.load()) {
        box->postToGuiThread([text = QString::fromUtf8(jsonCommand ? jsonCommand : "")](QtAppContainer& gui) {
            gui.execQtCommandText(text);
        });
    }
}

void SetChromeCommandCallback(ChromeCommandHandler handler, ChromeCommandCallback chromeCallback) {
    std::lock_guard lock(gSetUpMutex);
    if (!requireSetUp("SetChromeCommandCallback")) return;
    if (QtAppContainer* box = qtBox.load()) {
        box->setChromeCommandCallback(handler, chromeCallback);
        return;
    }
    gPending.handler = handler;
    gPending.callback = chromeCallback;
    gPending.hasCommandSink = true;
}

int RunQtEventLoop() {
    QtAppContainer* box = qtBox.load();
    if (!box || !box->hasApplication()) {
        qWarning("RunQtEventLoop: no application; call InitQtLib first");
        return -1;
    }
    return box->runEventLoop();
}

void DestructQtLib() {
    if (QtAppContainer* box = qtBox.load())
        box->postToGuiThread([](QtAppContainer& gui) { gui.exitQtApp(); });
}

void SetLogCallback(LogCallback logCallback) {
    {
        std::lock_guard lock(gSetUpMutex);
        if (!requireSetUp("SetLogCallback")) return;
    }
    if (!logCallback) {
        qWarning("SetLogCallback: null callback ignored");
        return;
    }
    QtAppContainer::setLogCallback(logCallback);
}

namespace Settings {
void ShowSettingsFor(uintptr_t /*parent_hwnd*/) {
    if (QtAppContainer* box = qtBox.load())
        box->postToGuiThread([](QtAppContainer& gui) { gui.showSettingsWindow(); });
}
}  // namespace Settings

}  // namespace kurno::qt
