#pragma once
// Start-up configuration of Qt and a few diagnostics kept for debugging.

#include <QString>

class QObject;
class QQmlApplicationEngine;

namespace kurno::qt {

class QtAppConfig {
public:
    // Application name; Qt derives the user's cache directory from it.
    static constexpr const char* companyName = "Kurno Mobile";

    // Environment that must be in place before the application exists.
    static void preQtAppStart();
    // Settings that need the application (its name names the cache directory).
    static void postQtAppStart();
    // Qt logging filter rules in Qt's syntax (UTF-8); null counts as empty.
    static void setLogCategories(const char* rules);
    // First standard cache location, or "" (with a warning) when Qt knows none.
    static QString qmlCachePath();
    // Points the QML disk cache at qmlCachePath(); must run before any QML engine exists.
    static void setQmlCacheEnv();

    // Diagnostics: nothing in the library calls them.
    static void printQrcFileList();
    static void printAllQmlObjects(QQmlApplicationEngine* engine);
    static QString objInfo(QObject* object);
};

// Appends one line per descendant of object: offset, then objInfo; offset grows by "| " per level.
void printAllChildren(QString offset, QObject* object, QString& result);

}  // namespace kurno::qt
