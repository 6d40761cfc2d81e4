#pragma once
// The C interface of libkurno_qt6_ui.
//
// Call order: initResources(); the set-up calls SetArgcArgv, SetLogCallback, SetLogCategories and
// SetChromeCommandCallback (the command callback before InitQmlEngine: the root QML sends requests
// while it loads); then, on the thread dedicated to the user interface, InitQtLib, InitQmlEngine and
// RunQtEventLoop, which blocks. ExecQtCommand, ShowSettingsFor and DestructQtLib may be called from
// any thread after InitQtLib; their work runs on the GUI thread in the order of the calls. The set-up
// calls touch no Qt object, so the thread that makes them may stay alive without becoming Qt's main
// thread: the thread of InitQtLib is.

#include <cstdint>

#include "ui/qt_enums.h"

#define KURNO_QT_API __attribute__((visibility("default")))

// Registers the embedded resources; the application container follows in InitQtLib. C++ linkage.
KURNO_QT_API void initResources();

namespace kurno::qt {

extern "C" {
// The vector stays the host's and must outlive the library.
KURNO_QT_API void SetArgcArgv(int argc, char** argv);
// True only when this call created the Qt application.
KURNO_QT_API bool InitQtLib();
// Qt logging filter rules (UTF-8); null counts as empty.
KURNO_QT_API void SetLogCategories(const char* rules);
KURNO_QT_API void InitQmlEngine();
// The text is copied before the call returns; null counts as empty.
KURNO_QT_API void ExecQtCommand(const char* jsonCommand);
KURNO_QT_API void SetChromeCommandCallback(ChromeCommandHandler handler,
                                           ChromeCommandCallback chromeCallback);
// Blocks until DestructQtLib; returns the loop's exit code (0), or -1 without an application.
KURNO_QT_API int RunQtEventLoop();
// Ends the event loop; afterwards commands in both directions are dropped. Releases nothing.
KURNO_QT_API void DestructQtLib();
KURNO_QT_API void SetLogCallback(LogCallback logCallback);
}

namespace Settings {
extern "C" {
// The window id is accepted for the host's convenience and not used.
KURNO_QT_API void ShowSettingsFor(uintptr_t parent_hwnd);
}
}  // namespace Settings

}  // namespace kurno::qt
