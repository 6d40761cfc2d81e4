#pragma once
// The vocabulary of the JSON command protocol: member names, receivers, command types and function
// names as they travel on the wire. Native code uses the k* constants; QML reads the same texts as
// constant properties through JsonKeys (for example keys.key.funcName or keys.passcode.function.lock).

#include <QObject>
#include <QString>

namespace kurno::qt::json {

class Key {
    Q_GADGET
    Q_PROPERTY(QString receiver MEMBER receiver CONSTANT)
    Q_PROPERTY(QString data MEMBER data CONSTANT)
    Q_PROPERTY(QString type MEMBER type CONSTANT)
    Q_PROPERTY(QString funcName MEMBER funcName CONSTANT)
    Q_PROPERTY(QString args MEMBER args CONSTANT)
    Q_PROPERTY(QString callbackId MEMBER callbackId CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    Q_PROPERTY(QString success MEMBER success CONSTANT)

public:
    static constexpr const char* kReceiver = "receiver";
    static constexpr const char* kData = "data";
    static constexpr const char* kType = "type";
    static constexpr const char* kFuncName = "func_name";
    static constexpr const char* kArgs = "args";
    static constexpr const char* kCallbackId = "callback_id";
    static constexpr const char* kMessage = "message";
    static constexpr const char* kSuccess = "success";

    QString receiver{QString::fromLatin1(kReceiver)};
    QString data{QString::fromLatin1(kData)};
    QString type{QString::fromLatin1(kType)};
    QString funcName{QString::fromLatin1(kFuncName)};
    QString args{QString::fromLatin1(kArgs)};
    QString callbackId{QString::fromLatin1(kCallbackId)};
    QString message{QString::fromLatin1(kMessage)};
    QString success{QString::fromLatin1(kSuccess)};
};

class Receiver {
    Q_GADGET
    Q_PROPERTY(QString prefs MEMBER prefs CONSTANT)
    Q_PROPERTY(QString common MEMBER common CONSTANT)
    Q_PROPERTY(QString settings MEMBER settings CONSTANT)
    Q_PROPERTY(QString passcode MEMBER passcode CONSTANT)

public:
    static constexpr const char* kPrefs = "prefs";
    static constexpr const char* kCommon = "common";
    static constexpr const char* kSettings = "settings";
    static constexpr const char* kPasscode = "passcode";

    QString prefs{QString::fromLatin1(kPrefs)};
    QString common{QString::fromLatin1(kCommon)};
    QString settings{QString::fromLatin1(kSettings)};
    QString passcode{QString::fromLatin1(kPasscode)};
};

class Cmd {
    Q_GADGET
    Q_PROPERTY(QString setVersion MEMBER setVersion CONSTANT)
    Q_PROPERTY(QString qtEventLoopStarted MEMBER qtEventLoopStarted CONSTANT)
    Q_PROPERTY(QString setUiTheme MEMBER setUiTheme CONSTANT)

public:
    // Native only: not a QML property.
    static constexpr const char* kSetLocalizationStrings = "setLocalizationStrings";

    static constexpr const char* kSetVersion = "setVersion";
    static constexpr const char* kQtEventLoopStarted = "qtEventLoopStarted";
    static constexpr const char* kSetUiTheme = "setUiTheme";

    QString setVersion{QString::fromLatin1(kSetVersion)};
    QString qtEventLoopStarted{QString::fromLatin1(kQtEventLoopStarted)};
    QString setUiTheme{QString::fromLatin1(kSetUiTheme)};
};

class CmdType {
    Q_GADGET
    Q_PROPERTY(QString webMessageCall MEMBER webMessageCall CONSTANT)
    Q_PROPERTY(QString webMessageResponse MEMBER webMessageResponse CONSTANT)
    Q_PROPERTY(QString extFunctionCall MEMBER extFunctionCall CONSTANT)
    Q_PROPERTY(QString extFunctionResponse MEMBER extFunctionResponse CONSTANT)
    Q_PROPERTY(QString functionCall MEMBER functionCall CONSTANT)
    Q_PROPERTY(QString functionResponse MEMBER functionResponse CONSTANT)
    Q_PROPERTY(QString buttonClick MEMBER buttonClick CONSTANT)
    Q_PROPERTY(QString event MEMBER event CONSTANT)
    Q_PROPERTY(QString preferenceRequest MEMBER preferenceRequest CONSTANT)
    Q_PROPERTY(QString preferenceResponse MEMBER preferenceResponse CONSTANT)
    Q_PROPERTY(QString preferenceSet MEMBER preferenceSet CONSTANT)
    Q_PROPERTY(QString notification MEMBER notification CONSTANT)

public:
    static constexpr const char* kWebMessageCall = "webMessageCall";
    static constexpr const char* kWebMessageResponse = "webMessageResponse";
    static constexpr const char* kExtFunctionCall = "extFunctionCall";
    static constexpr const char* kExtFunctionResponse = "extFunctionResponse";
    static constexpr const char* kFunctionCall = "functionCall";
    static constexpr const char* kFunctionResponse = "functionResponse";
    static constexpr const char* kButtonClick = "buttonClick";
    static constexpr const char* kEvent = "event";
    static constexpr const char* kPreferenceRequest = "preference";
    static constexpr const char* kPreferenceResponse = "preferenceResponse";
    static constexpr const char* kPreferenceSet = "setPreference";
    static constexpr const char* kNotification = "notification";

    QString webMessageCall{QString::fromLatin1(kWebMessageCall)};
    QString webMessageResponse{QString::fromLatin1(kWebMessageResponse)};
    QString extFunctionCall{QString::fromLatin1(kExtFunctionCall)};
    QString extFunctionResponse{QString::fromLatin1(kExtFunctionResponse)};
    QString functionCall{QString::fromLatin1(kFunctionCall)};
    QString functionResponse{QString::fromLatin1(kFunctionResponse)};
    QString buttonClick{QString::fromLatin1(kButtonClick)};
    QString event{QString::fromLatin1(kEvent)};
    QString preferenceRequest{QString::fromLatin1(kPreferenceRequest)};
    QString preferenceResponse{QString::fromLatin1(kPreferenceResponse)};
    QString preferenceSet{QString::fromLatin1(kPreferenceSet)};
    QString notification{QString::fromLatin1(kNotification)};
};

namespace settings {

class Button {
    Q_GADGET
    Q_PROPERTY(QString turnOnSync MEMBER turnOnSync CONSTANT)
    Q_PROPERTY(QString resendEmail MEMBER resendEmail CONSTANT)
    Q_PROPERTY(QString removeDataFromServer MEMBER removeDataFromServer CONSTANT)
    Q_PROPERTY(QString resetPassword MEMBER resetPassword CONSTANT)
    Q_PROPERTY(QString logOut MEMBER logOut CONSTANT)
    Q_PROPERTY(QString deleteProfile MEMBER deleteProfile CONSTANT)
    Q_PROPERTY(QString helpPasswords MEMBER helpPasswords CONSTANT)
    Q_PROPERTY(QString helpPayments MEMBER helpPayments CONSTANT)
    Q_PROPERTY(QString openSource MEMBER openSource CONSTANT)
    Q_PROPERTY(QString getHelpWithKurno MEMBER getHelpWithKurno CONSTANT)
    Q_PROPERTY(QString aboutChromium MEMBER aboutChromium CONSTANT)
    Q_PROPERTY(QString aboutOpenSource MEMBER aboutOpenSource CONSTANT)

public:
    static constexpr const char* kTurnOnSync = "turnOnSync";
    static constexpr const char* kResendEmail = "resendEmail";
    static constexpr const char* kRemoveDataFromServer = "removeDataFromServer";
    static constexpr const char* kResetPassword = "resetPassword";
    static constexpr const char* kLogOut = "logOut";
    static constexpr const char* kDeleteProfile = "deleteProfile";
    static constexpr const char* kHelpPasswords = "helpPasswords";
    static constexpr const char* kHelpPayments = "helpPayments";
    static constexpr const char* kOpenSource = "openSource";
    static constexpr const char* kGetHelpWithKurno = "getHelpWithKurno";
    static constexpr const char* kAboutChromium = "aboutChromium";
    static constexpr const char* kAboutOpenSource = "aboutOpenSource";

    QString turnOnSync{QString::fromLatin1(kTurnOnSync)};
    QString resendEmail{QString::fromLatin1(kResendEmail)};
    QString removeDataFromServer{QString::fromLatin1(kRemoveDataFromServer)};
    QString resetPassword{QString::fromLatin1(kResetPassword)};
    QString logOut{QString::fromLatin1(kLogOut)};
    QString deleteProfile{QString::fromLatin1(kDeleteProfile)};
    QString helpPasswords{QString::fromLatin1(kHelpPasswords)};
    QString helpPayments{QString::fromLatin1(kHelpPayments)};
    QString openSource{QString::fromLatin1(kOpenSource)};
    QString getHelpWithKurno{QString::fromLatin1(kGetHelpWithKurno)};
    QString aboutChromium{QString::fromLatin1(kAboutChromium)};
    QString aboutOpenSource{QString::fromLatin1(kAboutOpenSource)};
};

class Function {
    Q_GADGET
    Q_PROPERTY(QString syncPasswords MEMBER syncPasswords CONSTANT)
    Q_PROPERTY(QString getEncryptionStatus MEMBER getEncryptionStatus CONSTANT)
    Q_PROPERTY(QString generateWordsForKeyPhrase MEMBER generateWordsForKeyPhrase CONSTANT)
    Q_PROPERTY(QString enableEncryption MEMBER enableEncryption CONSTANT)
    Q_PROPERTY(QString disableEncryption MEMBER disableEncryption CONSTANT)
    Q_PROPERTY(QString verifyKeyPhrase MEMBER verifyKeyPhrase CONSTANT)
    Q_PROPERTY(QString resetEncryption MEMBER resetEncryption CONSTANT)
    Q_PROPERTY(QString navigateTo MEMBER navigateTo CONSTANT)

public:
    static constexpr const char* kSyncPasswords = "syncPasswords";
    static constexpr const char* kGetEncryptionStatus = "getEncryptionStatus";
    static constexpr const char* kGenerateWordsForKeyPhrase = "generateWordsForKeyPhrase";
    static constexpr const char* kEnableEncryption = "enableEncryption";
    static constexpr const char* kDisableEncryption = "disableEncryption";
    static constexpr const char* kVerifyKeyPhrase = "verifyKeyPhrase";
    static constexpr const char* kResetEncryption = "resetEncryption";
    static constexpr const char* kNavigateTo = "navigateTo";

    QString syncPasswords{QString::fromLatin1(kSyncPasswords)};
    QString getEncryptionStatus{QString::fromLatin1(kGetEncryptionStatus)};
    QString generateWordsForKeyPhrase{QString::fromLatin1(kGenerateWordsForKeyPhrase)};
    QString enableEncryption{QString::fromLatin1(kEnableEncryption)};
    QString disableEncryption{QString::fromLatin1(kDisableEncryption)};
    QString verifyKeyPhrase{QString::fromLatin1(kVerifyKeyPhrase)};
    QString resetEncryption{QString::fromLatin1(kResetEncryption)};
    QString navigateTo{QString::fromLatin1(kNavigateTo)};
};

class Notification {
    Q_GADGET
    Q_PROPERTY(QString duplicatePasswordsFound MEMBER duplicatePasswordsFound CONSTANT)

public:
    static constexpr const char* kDuplicatePasswordsFound = "duplicatePasswordsFound";

    QString duplicatePasswordsFound{QString::fromLatin1(kDuplicatePasswordsFound)};
};

class SettingsJsonKeys {
    Q_GADGET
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

class Function {
    Q_GADGET
    Q_PROPERTY(QString tryUnlock MEMBER tryUnlock CONSTANT)
    Q_PROPERTY(QString enablePasscode MEMBER enablePasscode CONSTANT)
    Q_PROPERTY(QString updatePasscode MEMBER updatePasscode CONSTANT)
    Q_PROPERTY(QString disablePasscode MEMBER disablePasscode CONSTANT)
    Q_PROPERTY(QString maskEmail MEMBER maskEmail CONSTANT)
    Q_PROPERTY(QString sendResetPasscodeEmail MEMBER sendResetPasscodeEmail CONSTANT)
    Q_PROPERTY(QString resetPasscode MEMBER resetPasscode CONSTANT)
    Q_PROPERTY(QString tryCheckPasscode MEMBER tryCheckPasscode CONSTANT)
    Q_PROPERTY(QString minimizeBrowser MEMBER minimizeBrowser CONSTANT)
    Q_PROPERTY(QString closeBrowser MEMBER closeBrowser CONSTANT)
    Q_PROPERTY(QString notifyMouseMoved MEMBER notifyMouseMoved CONSTANT)
    Q_PROPERTY(QString setAutoLockTime MEMBER setAutoLockTime CONSTANT)
    Q_PROPERTY(QString lock MEMBER lock CONSTANT)
    Q_PROPERTY(QString unlock MEMBER unlock CONSTANT)
    Q_PROPERTY(QString createLocker MEMBER createLocker CONSTANT)
    Q_PROPERTY(QString destroyLocker MEMBER destroyLocker CONSTANT)
    Q_PROPERTY(QString browserLock MEMBER browserLock CONSTANT)
    Q_PROPERTY(QString browserUnlock MEMBER browserUnlock CONSTANT)
    Q_PROPERTY(QString browserActivated MEMBER browserActivated CONSTANT)
    Q_PROPERTY(QString minimizeLocker MEMBER minimizeLocker CONSTANT)
    Q_PROPERTY(QString restoreLocker MEMBER restoreLocker CONSTANT)
    Q_PROPERTY(QString setLockerBackground MEMBER setLockerBackground CONSTANT)
    Q_PROPERTY(QString lockInput MEMBER lockInput CONSTANT)
    Q_PROPERTY(QString unlockInput MEMBER unlockInput CONSTANT)
    Q_PROPERTY(QString attemptsCount MEMBER attemptsCount CONSTANT)

public:
    static constexpr const char* kTryUnlock = "tryUnlock";
    static constexpr const char* kEnablePasscode = "enablePasscode";
    static constexpr const char* kUpdatePasscode = "updatePasscode";
    static constexpr const char* kDisablePasscode = "disablePasscode";
    static constexpr const char* kMaskEmail = "maskEmail";
    static constexpr const char* kSendResetPasscodeEmail = "sendResetPasscodeEmail";
    static constexpr const char* kResetPasscode = "resetPasscode";
    static constexpr const char* kTryCheckPasscode = "tryCheckPasscode";
    static constexpr const char* kMinimizeBrowser = "minimizeBrowser";
    static constexpr const char* kCloseBrowser = "closeBrowser";
    static constexpr const char* kNotifyMouseMoved = "notifyMouseMoved";
    static constexpr const char* kSetAutoLockTime = "setAutoLockTime";
    static constexpr const char* kLock = "lock";
    static constexpr const char* kUnlock = "unlock";
    static constexpr const char* kCreateLocker = "createLocker";
    static constexpr const char* kDestroyLocker = "destroyLocker";
    static constexpr const char* kBrowserLock = "browserLock";
    static constexpr const char* kBrowserUnlock = "browserUnlock";
    static constexpr const char* kBrowserActivated = "browserActivated";
    static constexpr const char* kMinimizeLocker = "minimizeLocker";
    static constexpr const char* kRestoreLocker = "restoreLocker";
    static constexpr const char* kSetLockerBackground = "setLockerBackground";
    static constexpr const char* kLockInput = "lockInput";
    static constexpr const char* kUnlockInput = "unlockInput";
    static constexpr const char* kAttemptsCount = "attemptsCount";

    QString tryUnlock{QString::fromLatin1(kTryUnlock)};
    QString enablePasscode{QString::fromLatin1(kEnablePasscode)};
    QString updatePasscode{QString::fromLatin1(kUpdatePasscode)};
    QString disablePasscode{QString::fromLatin1(kDisablePasscode)};
    QString maskEmail{QString::fromLatin1(kMaskEmail)};
    QString sendResetPasscodeEmail{QString::fromLatin1(kSendResetPasscodeEmail)};
    QString resetPasscode{QString::fromLatin1(kResetPasscode)};
    QString tryCheckPasscode{QString::fromLatin1(kTryCheckPasscode)};
    QString minimizeBrowser{QString::fromLatin1(kMinimizeBrowser)};
    QString closeBrowser{QString::fromLatin1(kCloseBrowser)};
    QString notifyMouseMoved{QString::fromLatin1(kNotifyMouseMoved)};
    QString setAutoLockTime{QString::fromLatin1(kSetAutoLockTime)};
    QString lock{QString::fromLatin1(kLock)};
    QString unlock{QString::fromLatin1(kUnlock)};
    QString createLocker{QString::fromLatin1(kCreateLocker)};
    QString destroyLocker{QString::fromLatin1(kDestroyLocker)};
    QString browserLock{QString::fromLatin1(kBrowserLock)};
    QString browserUnlock{QString::fromLatin1(kBrowserUnlock)};
    QString browserActivated{QString::fromLatin1(kBrowserActivated)};
    QString minimizeLocker{QString::fromLatin1(kMinimizeLocker)};
    QString restoreLocker{QString::fromLatin1(kRestoreLocker)};
    QString setLockerBackground{QString::fromLatin1(kSetLockerBackground)};
    QString lockInput{QString::fromLatin1(kLockInput)};
    QString unlockInput{QString::fromLatin1(kUnlockInput)};
    QString attemptsCount{QString::fromLatin1(kAttemptsCount)};
};

class PasscodeJsonKeys {
    Q_GADGET
    Q_PROPERTY(kurno::qt::json::passcode::Function function MEMBER function CONSTANT)

public:
    Function function;
};

}  // namespace passcode

// The whole vocabulary for QML: `JsonKeys {}` in module ChromeApi 1.0.
class JsonKeys : public QObject {
    Q_OBJECT
    Q_PROPERTY(kurno::qt::json::Key key MEMBER key_ CONSTANT)
    Q_PROPERTY(kurno::qt::json::Receiver receiver MEMBER receiver_ CONSTANT)
    Q_PROPERTY(kurno::qt::json::Cmd cmd MEMBER cmd_ CONSTANT)
    Q_PROPERTY(kurno::qt::json::CmdType cmdType MEMBER cmdType_ CONSTANT)
    Q_PROPERTY(kurno::qt::json::settings::SettingsJsonKeys settings MEMBER settings_ CONSTANT)
    Q_PROPERTY(kurno::qt::json::passcode::PasscodeJsonKeys passcode MEMBER passcode_ CONSTANT)

public:
    explicit JsonKeys(QObject* parent = nullptr);

    // Registers the vocabulary with QML (module ChromeApi 1.0).
    static void registerQmlTypes();

private:
    Key key_;
    Receiver receiver_;
    Cmd cmd_;
    CmdType cmdType_;
    settings::SettingsJsonKeys settings_;
    passcode::PasscodeJsonKeys passcode_;
};

}  // namespace kurno::qt::json
