#include "ui/json_keys.h"

#include <QtQml/qqml.h>

namespace kurno::qt::json {

namespace {
constexpr const char* kModule = "ChromeApi";
constexpr const char* kUseJsonKeys = "Use JsonKeys instead";

template <typename T>
void registerVocabularyGroup(const char* qmlName) {
    qmlRegisterUncreatableType<T>(kModule, 1, 0, qmlName, QString::fromLatin1(kUseJsonKeys));
}
}  // namespace

JsonKeys::JsonKeys(QObject* parent) : QObject(parent) {}

void JsonKeys::registerQmlTypes() {
    registerVocabularyGroup<Key>("kurnoQtJsonKey");
    registerVocabularyGroup<Receiver>("kurnoQtJsonReceiver");
    registerVocabularyGroup<Cmd>("kurnoQtJsonCmd");
    registerVocabularyGroup<CmdType>("kurnoQtJsonCmdType");
    registerVocabularyGroup<settings::Button>("kurnoQtJsonSettingsButton");
    registerVocabularyGroup<settings::Function>("kurnoQtJsonSettingsFunction");
    registerVocabularyGroup<settings::Notification>("kurnoQtJsonSettingsNotification");
    registerVocabularyGroup<settings::SettingsJsonKeys>("kurnoQtJsonSettingsSettingsJsonKeys");
    registerVocabularyGroup<passcode::Function>("kurnoQtJsonPasscodeFunction");
    registerVocabularyGroup<passcode::PasscodeJsonKeys>("kurnoQtJsonPasscodePasscodeJsonKeys");
    qmlRegisterType<JsonKeys>(kModule, 1, 0, "JsonKeys");
}

}  // namespace kurno::qt::json
