/*
 * Defines the constructor of the QML object that exposes the wire names.
 */
#include "ui/json_keys.h"

namespace kurno::qt::json {

JsonKeys::JsonKeys(QObject* parent) : QObject(parent) {}

}  // namespace kurno::qt::json
