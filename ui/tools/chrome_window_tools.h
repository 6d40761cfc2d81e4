#pragma once
// Ties QML windows to the host browser's native windows, which the host names by numeric ids
// written as hexadecimal text.

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QString>
#include <cstdint>

class QObject;
class QQmlApplicationEngine;
class QQuickWindow;
class QWindow;

namespace kurno::qt {

class ChromeWindowTools {
public:
    ChromeWindowTools() = default;
    ~ChromeWindowTools();
    ChromeWindowTools(const ChromeWindowTools&) = delete;
    ChromeWindowTools& operator=(const ChromeWindowTools&) = delete;

    // Base-16 text to a window id; 0 (with a warning) when the text is not base-16 or names no window.
    static uintptr_t hwndFrom(const QString& hwndStr);

    // The native window's frame widened to where its visible border ends; empty when Qt cannot
    // wrap the id.
    QRect windowFrameGeometry(uintptr_t parent_hwnd);
    void setParentForWindow(const QQmlApplicationEngine* engine, QString qmlWindowObjectName,
                            uintptr_t parent_hwnd);
    void removeParentForWindow(const QQmlApplicationEngine* engine, QString qmlWindowObjectName,
                               uintptr_t parent_hwnd);

    static QQuickWindow* findQmlWindow(const QQmlApplicationEngine* engine, const QString& name);
    // First descendant named name: the direct children first, then each child's subtree in order.
    static QObject* objectWithName(QObject* parent, const QString& name);
    // Qt's wrapper for a native window id, owned by the caller; null when Qt cannot wrap it.
    static QWindow* parentWindowWrapper(uintptr_t parent_hwnd);

private:
    // Wrappers serving as transient parents stay alive while in use: one per QML window name.
    QHash<QString, QPointer<QWindow>> parentWrappers_;
};

}  // namespace kurno::qt
