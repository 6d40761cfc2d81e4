#pragma once
// Carries the host's "settings" commands and the show, close and navigate requests to the QML
// settings window (SettingsApi handles all four signals).

#include <QtQml/qqmlregistration.h>
#include <QJsonObject>
#include <QObject>
#include <QString>

namespace kurno::qt {

class SettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SettingsController(QObject* parent = nullptr);

    // An empty command is dropped.
    void execQtCommand(const QJsonObject& command);

signals:
    void execQtCommandOnQmlSide(const QJsonObject& command);
    void showSettings();
    void close();
    void navigateTo(QString path);
};

}  // namespace kurno::qt
