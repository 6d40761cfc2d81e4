#include "ui/kurno_qt_api.h"

#include <QString>
#include <QtGlobal>

#include "ui/qt_app_container.h"

using kurno::qt::QtAppContainer;
using kurno::qt::qtBox;

// Q_INIT_RESOURCE has to be used outside any namespace. Registering a bundle twice changes nothing.
static void registerResourceBundles() {
    Q_INIT_RESOURCE(kurno_qml);
    Q_INIT_RESOURCE(kurno_icons);
    Q_INIT_RESOURCE(kurno_compatibility);
}

namespace {

// The thread that creates the container need not be the GUI thread (initResources may come from any
// thread), so the container must not stay with it.
QtAppContainer* ensureContainer() {
    if (QtAppContainer* box = qtBox.load()) return box;
    auto* created = new QtAppContainer;
    created->leaveCreatingThread();
    QtAppContainer* expected = nullptr;
    if (qtBox.compare_exchange_strong(expected, created)) return created;
    delete created;
    return expected;
}

QtAppContainer* requireContainer(const char* entry) {
    QtAppContainer* box = qtBox.load();
    if (!box) qWarning("%s: call initResources or InitQtLib first", entry);
    return box;
}

}  // namespace

void initResources() {
    registerResourceBundles();
    ensureContainer();
}

namespace kurno::qt {

void SetArgcArgv(int argc, char** argv) {
    if (QtAppContainer* box = requireContainer("SetArgcArgv")) box->setArgcArgv(argc, argv);
}

bool InitQtLib() {
    registerResourceBundles();
    return ensureContainer()->startQtApp();
}

void SetLogCategories(const char* rules) {
    QtAppContainer::setLogCategories(rules);
}

void InitQmlEngine() {
    QtAppContainer* box = requireContainer("InitQmlEngine");
    if (!box) return;
    if (!box->hasApplication()) {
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
    if (QtAppContainer* box = requireContainer("SetChromeCommandCallback"))
        box->setChromeCommandCallback(handler, chromeCallback);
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
    if (!requireContainer("SetLogCallback")) return;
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
