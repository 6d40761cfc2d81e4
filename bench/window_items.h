#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <functional>

#include "bench/frame_counter.h"
#include "ui/kurno_qt_api.h"

// What the window benchmarks look for in the settings window, and how they wait for it.

inline double elapsedMs(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Runs the event loop until the condition holds; false on time-out.
inline bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > FrameCounter::kFrameWaitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

inline QQuickWindow* settingsWindow() {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->objectName() == QLatin1String("settingsWindow"))
            return qobject_cast<QQuickWindow*>(window);
    return nullptr;
}

// Shows the settings window and waits until it is on screen; none on time-out.
inline QQuickWindow* shownSettingsWindow() {
    kurno::qt::Settings::ShowSettingsFor(0);
    QQuickWindow* window = nullptr;
    if (!waitUntil([&] { return (window = settingsWindow()) != nullptr && window->isExposed(); }))
        return nullptr;
    return window;
}

// Items placed by a Loader, a Repeater or a view are visual children without being QObject children.
inline QQuickItem* findIn(QObject* parent, const QString& name) {
    if (!parent) return nullptr;
    auto* item = qobject_cast<QQuickItem*>(parent);
    if (item && parent->objectName() == name) return item;
    if (auto* hit = parent->findChild<QQuickItem*>(name)) return hit;
    if (item) {
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* hit = findIn(child, name)) return hit;
    }
    return nullptr;
}

inline QQuickItem* findItem(QQuickWindow* window, const char* objectName) {
    const QString name = QString::fromLatin1(objectName);
    if (QQuickItem* hit = findIn(window, name)) return hit;
    return findIn(window->contentItem(), name);
}
