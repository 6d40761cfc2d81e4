#pragma once
// The vocabulary of the JSON command protocol: member names, receivers, command types and function
// names as they travel on the wire. The groups (Key, Receiver, Cmd, CmdType, settings::Button, ...)
// are written by the build from json_wire_names.txt: native code uses their k* constants; QML reads
// the same texts as constant properties through JsonKeys (for example keys.key.funcName or
// keys.passcode.function.lock).

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include "ui/json_wire_names.h"

namespace kurno::qt::json {

namespace settings {

class SettingsJsonKeys {
    Q_GADGET
    QML_NAMED_ELEMENT(kurnoQtJsonSettingsSettingsJsonKeys)
    QML_UNCREATABLE("Use JsonKeys instead")
    Q_PROPERTY(kurno::qt::json::settings::Button button MEMBER button CONSTANT)
    Q_PROPERTY(kurno::qt::json::settings::Function function MEMBER function CONSTANT)
    Q_PROPERTY(kurno::qt::json::settings::Notification notification MEMBER notification CONSTANT)

public:
    Button button;
    Function function;
    Notification notification;
};

}  // namespace settings

namespace passcode {

class PasscodeJsonKeys {
    Q_GADGET
    QML_NAMED_ELEMENT(kurnoQtJsonPasscodePasscodeJsonKeys)
    QML_UNCREATABLE("Use JsonKeys instead")
    Q_PROPERTY(kurno::qt::json::passcode::Function function MEMBER function CONSTANT)

public:
    Function function;
};

}  // namespace passcode

// The whole vocabulary for QML: `JsonKeys {}` in module ChromeApi 1.0.
class JsonKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kurno::qt::json::Key key MEMBER key_ CONSTANT)
    Q_PROPERTY(kurno::qt::json::Receiver receiver MEMBER receiver_ CONSTANT)
    Q_PROPERTY(kurno::qt::json::Cmd cmd MEMBER cmd_ CONSTANT)
    Q_PROPERTY(kurno::qt::json::CmdType cmdType MEMBER cmdType_ CONSTANT)
    Q_PROPERTY(kurno::qt::json::settings::SettingsJsonKeys settings MEMBER settings_ CONSTANT)
    Q_PROPERTY(kurno::qt::json::passcode::PasscodeJsonKeys passcode MEMBER passcode_ CONSTANT)

public:
    explicit JsonKeys(QObject* parent = nullptr);

private:
    Key key_;
    Receiver receiver_;
    Cmd cmd_;
    CmdType cmdType_;
    settings::SettingsJsonKeys settings_;
    passcode::PasscodeJsonKeys passcode_;
};

}  // namespace kurno::qt::json
