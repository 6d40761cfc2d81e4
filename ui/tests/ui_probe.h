#pragma once
// Reaches into the user interface inside the host's own process, as a browser's tests would: finds
// QML objects by their object names, reads their properties and clicks them. Every call runs on the
// GUI thread and waits for it, so tests call it from their own thread.

#include <QPointF>
#include <QRect>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QObject;
class QQuickWindow;

namespace kurno::qt::testing {

class UiProbe {
public:
    // Runs the work on the GUI thread and returns when it has run.
    static void onGui(const std::function<void()>& work);

    // The settings window (object name "settingsWindow"), or null before it exists.
    static QQuickWindow* settingsWindow();
    // The first object of that name in the settings window: items, pop-ups and their contents.
    static QObject* find(const QString& objectName);

    // Property of a named object; invalid when the object does not exist.
    static QVariant read(const QString& objectName, const char* property);
    static QVariant readWindow(const char* property);
    // Writes a property of the settings window (its size, for example).
    static bool writeWindow(const char* property, const QVariant& value);
    static QRect windowGeometry();

    // Left click in the middle of a named, visible item once it stands still inside the window;
    // false when none shows there within the patience of waitUntil.
    static bool click(const QString& objectName);

    // Calls an invokable of the application container ("qtApp" of the settings window's QML).
    static bool callContainer(const char* method, const QString& first, const QString& second);

    // Waits (bounded) until the predicate, evaluated on the GUI thread, holds.
    static bool waitUntil(const std::function<bool()>& done);
};

}  // namespace kurno::qt::testing
