/*
 * Passes host settings commands on to QML by signal; an empty command only logs a warning.
 */
#include "ui/settings_controller.h"

namespace kurno::qt {

SettingsController::SettingsController(QObject* parent) : QObject(parent) {}

void SettingsController::execQtCommand(const QJsonObject& command) {
    if (command.isEmpty()) {
        qWarning("Empty settings command dropped");
        return;
    }
    emit execQtCommandOnQmlSide(command);
}

}  // namespace kurno::qt
