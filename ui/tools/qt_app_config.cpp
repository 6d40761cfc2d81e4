/*
 * Configures Qt before and after the application object exists, and offers debugging dumps of the
 * resource tree and the live QML object tree. preQtAppStart must run before the application is
 * created and postQtAppStart after it, because Qt derives the cache location from the
 * application's identity. The object dump builds one string, with printAllChildren recursing
 * through child objects, and prints it in a single call.
 */
#include "ui/tools/qt_app_config.h"

#include <QDirIterator>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QStandardPaths>

namespace kurno::qt {

void QtAppConfig::preQtAppStart() {
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");
    // One render thread per window is not worth it for a settings window, and the basic loop keeps
    // every QML object on the GUI thread the host gave us.
    qputenv("QSG_RENDER_LOOP", "basic");
}

void QtAppConfig::postQtAppStart() {
    setQmlCacheEnv();
}

void QtAppConfig::setLogCategories(const char* rules) {
    // A null pointer becomes an empty rule string, which is still passed to Qt rather than
    // skipped.
    QLoggingCategory::setFilterRules(QString::fromUtf8(rules ? rules : ""));
}

QString QtAppConfig::qmlCachePath() {
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::CacheLocation);
    if (locations.isEmpty()) {
        qWarning("QStandardPaths::CacheLocation is empty");
        return {};
    }
    return locations.first();
}

void QtAppConfig::setQmlCacheEnv() {
    const QString path = qmlCachePath();
    // When Qt knows no cache location, the variable is left untouched.
    if (!path.isEmpty()) qputenv("QML_DISK_CACHE_PATH", path.toUtf8());
}

void QtAppConfig::printQrcFileList() {
    QDirIterator it(QStringLiteral(":/"), QDirIterator::Subdirectories);
    while (it.hasNext())
        qDebug() << it.next();
}

void QtAppConfig::printAllQmlObjects(QQmlApplicationEngine* engine) {
    if (!engine) return;
    const QList<QObject*> roots = engine->rootObjects();
    // For example, two root windows give "Root objects count: 2". Each root then gets its own
    // line, followed by its descendants.
    QString result = QStringLiteral("\nRoot objects count: %1\n").arg(roots.size());
    for (QObject* root : roots) {
        result += objInfo(root) + QLatin1Char('\n');
        printAllChildren(QStringLiteral("| "), root, result);
    }
    // noquote stops the string from being quoted and escaped, so its newlines print as line
    // breaks.
    qInfo().noquote() << result;
}

QString QtAppConfig::objInfo(QObject* object) {
    if (!object) return QStringLiteral("null");
    return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(object->metaObject()->className()),
                                         object->objectName());
}

void printAllChildren(QString offset, QObject* object, QString& result) {
    if (!object) return;
    for (QObject* child : object->children()) {
        result += offset + QtAppConfig::objInfo(child) + QLatin1Char('\n');
        // Output is depth-first: a child's whole subtree is appended before its next sibling, one
        // "| " deeper. Since the roots pass "| ", a grandchild's line starts with "| | ".
        printAllChildren(offset + QStringLiteral("| "), child, result);
    }
}

}  // namespace kurno::qt
