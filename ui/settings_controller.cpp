#include "ui/settings_controller.h"

#include <QtQml/qqml.h>

namespace kurno::qt {

SettingsController::SettingsController(QObject* parent) : QObject(parent) {}

void SettingsController::typeRegister() {
    qmlRegisterType<SettingsController>("ChromeApi", 1, 0, "SettingsController");
}

void SettingsController::execQtCommand(const QJsonObject& command) {
    if (command.isEmpty()) {
        qWarning("Empty settings command dropped");
        return;
    }
    emit execQtCommandOnQmlSide(command);
}

}  // namespace kurno::qt
