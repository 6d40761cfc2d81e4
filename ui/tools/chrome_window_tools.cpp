/*
 * Turns the host's hexadecimal window ids into Qt wrappers of foreign native windows and uses them
 * as transient parents of QML windows found by object name. parentWrappers_ keeps the wrapper
 * serving each QML window name alive; replacing or removing it releases the old wrapper, and the
 * destructor releases any wrapper still held. windowFrameGeometry prefers geometry read from the X
 * server and widens the client area by the host's border sizes.
 */
#include "ui/tools/chrome_window_tools.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QWindow>
#include <memory>

#include "ui/tools/x11_window_geometry.h"

namespace kurno::qt {

namespace {
// Where the host's visible border lies around the client area of its native window.
constexpr int kLeftBorder = 10;
// Together with the left border this widens the area by 21 pixels, so an 800-wide client gives
// 821.
constexpr int kRightBorder = 11;
// Added below the bottom edge of the frame.
constexpr int kBottomBorder = 2;

void releaseWrapper(QWindow* wrapper) {
    if (!wrapper) return;
    // destroy() releases Qt's platform window for the wrapper at once, while deleteLater leaves
    // the object itself until the event loop next runs.
    wrapper->destroy();
    wrapper->deleteLater();
}
}  // namespace

ChromeWindowTools::~ChromeWindowTools() {
    // A QPointer reads null once its wrapper was deleted, and releaseWrapper ignores null.
    for (const QPointer<QWindow>& wrapper : std::as_const(parentWrappers_))
        releaseWrapper(wrapper);
}

uintptr_t ChromeWindowTools::hwndFrom(const QString& hwndStr) {
    bool ok = false;
    // Base 16 with no prefix: "1a2b" and "1A2B" give 6699; "zz" and "" fail to convert, and "0"
    // converts but is refused as no window.
    const qulonglong id = hwndStr.toULongLong(&ok, 16);
    if (!ok || id == 0) {
        qWarning().noquote() << "Invalid native window id:" << hwndStr;
        return 0;
    }
    return static_cast<uintptr_t>(id);
}

QWindow* ChromeWindowTools::parentWindowWrapper(uintptr_t parent_hwnd) {
    if (parent_hwnd == 0) return nullptr;
    // fromWinId gives a new wrapper that the caller owns, or null when the platform cannot wrap
    // the id.
    return QWindow::fromWinId(static_cast<WId>(parent_hwnd));
}

QRect ChromeWindowTools::windowFrameGeometry(uintptr_t parent_hwnd) {
    // A temporary wrapper deleted on return; it also supplies Qt's geometry when the X server
    // gives none.
    std::unique_ptr<QWindow> wrapper(parentWindowWrapper(parent_hwnd));
    if (!wrapper) {
        qWarning().noquote() << "No native window for id" << Qt::hex << parent_hwnd;
        return {};
    }
    // Qt 6.4 wrappers of foreign windows report no geometry on X11: ask the X server there.
    const std::optional<NativeWindowGeometry> native = x11WindowGeometry(parent_hwnd);
    const QRect frame = native ? native->frame : wrapper->frameGeometry();
    const QRect client = native ? native->client : wrapper->geometry();
    // Left is client.left - 10, right client.right + 11, top the frame top, bottom the frame
    // bottom + 2; a client and frame at (100, 50) sized 800x400 give left 90, right 910, top 50,
    // bottom 451.
    return QRect(QPoint(client.left() - kLeftBorder, frame.top()),
                 QPoint(client.right() + kRightBorder, frame.bottom() + kBottomBorder));
}

void ChromeWindowTools::setParentForWindow(const QQmlApplicationEngine* engine, QString qmlWindowObjectName,
                                           uintptr_t parent_hwnd) {
    QQuickWindow* window = findQmlWindow(engine, qmlWindowObjectName);
    if (!window) {
        qWarning().noquote() << "No QML window named" << qmlWindowObjectName;
        return;
    }
    QWindow* wrapper = parentWindowWrapper(parent_hwnd);
    if (!wrapper) {
        qWarning().noquote() << "Failed to set window parent for:" << qmlWindowObjectName;
        return;
    }
    // Set before the map changes, so the window never points at a wrapper released below.
    window->setTransientParent(wrapper);
    QWindow* previous = parentWrappers_.value(qmlWindowObjectName);
    parentWrappers_.insert(qmlWindowObjectName, wrapper);
    // Releases the wrapper stored by an earlier call for this name, unless it is the same object
    // that has just become the parent.
    if (previous != wrapper) releaseWrapper(previous);
}

void ChromeWindowTools::removeParentForWindow(const QQmlApplicationEngine* engine,
                                              QString qmlWindowObjectName, uintptr_t parent_hwnd) {
    QWindow* wrapper = parentWindowWrapper(parent_hwnd);
    // This wrapper only checks that the id can be wrapped; it is released at the end on every
    // path.
    if (!wrapper) qWarning().noquote() << "Parent window not found for:" << qmlWindowObjectName;
    QQuickWindow* window = findQmlWindow(engine, qmlWindowObjectName);
    if (window) {
        window->setTransientParent(nullptr);
        // take removes the stored wrapper; a name never set gives null, which releaseWrapper
        // ignores.
        releaseWrapper(parentWrappers_.take(qmlWindowObjectName));
    } else {
        qWarning().noquote() << "No QML window named" << qmlWindowObjectName;
    }
    releaseWrapper(wrapper);
}

QQuickWindow* ChromeWindowTools::findQmlWindow(const QQmlApplicationEngine* engine, const QString& name) {
    if (!engine) return nullptr;
    const QList<QObject*> roots = engine->rootObjects();
    if (roots.isEmpty()) return nullptr;
    // Only the first root object is searched, and a match that is not a QQuickWindow gives null.
    return qobject_cast<QQuickWindow*>(objectWithName(roots.first(), name));
}

QObject* ChromeWindowTools::objectWithName(QObject* parent, const QString& name) {
    if (!parent) return nullptr;
    const QObjectList& children = parent->children();
    // Every direct child is checked before any subtree, so a child named name wins over a deeper
    // object in an earlier sibling's subtree.
    for (QObject* child : children) {
        if (child->objectName() == name) return child;
    }
    for (QObject* child : children) {
        if (QObject* hit = objectWithName(child, name)) return hit;
    }
    return nullptr;
}

}  // namespace kurno::qt
