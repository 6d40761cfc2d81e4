/*
 * Tests the container without a QML engine, on containers made in each test, with fake hosts that
 * record or check every command text. They cover the exact text of outgoing commands, the
 * handler-and-callback pairing under concurrent replacement, thread affinity for a container
 * created on another thread, validation and change notices of the common commands, routing by
 * receiver, the silence after shutdown, and log forwarding. The thread test needs a
 * QCoreApplication to exist, and LogCapture collects Qt's messages so tests can check what was
 * logged.
 */
#include "ui/qt_app_container.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ui/tests/log_capture.h"

namespace kurno::qt {
namespace {

using testing::LogCapture;

// A fake host whose handler is the recorder itself; each text is copied because the pointer lives
// only for the call.
struct RecordedCommands {
    std::vector<std::string> texts;
    static void record(ChromeCommandHandler handler, const char* command) {
        static_cast<RecordedCommands*>(handler)->texts.emplace_back(command);
    }
};

QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

// Spells out the wire names, so these tests pass only while Key, Receiver and Cmd spell them the
// same.
QJsonObject common(const char* funcName, QJsonArray args) {
    return QJsonObject{{"receiver", "common"},
                       {"data", QJsonObject{{"func_name", funcName}, {"args", args}}}};
}

// Pins the exact bytes handed to the host: compact output, members sorted at every depth ("a"
// before "z", "data" before "receiver"), and é sent as its two UTF-8 bytes rather than escaped.
TEST(QtAppContainer, CommandsToTheHostAreCompactWithMembersSortedByName) {
    QtAppContainer box;
    RecordedCommands host;
    box.setChromeCommandCallback(&host, &RecordedCommands::record);
    box.sendChromeCommand(
        "settings", parse(R"({"type":"webMessageCall","message":"m","args":["é",1,true,{"z":1,"a":null}]})"));
    ASSERT_EQ(host.texts.size(), 1u);
    EXPECT_EQ(host.texts[0],
              "{\"data\":{\"args\":[\"\xC3\xA9\",1,true,{\"a\":null,\"z\":1}],\"message\":\"m\",\"type\":"
              "\"webMessageCall\"},"
              "\"receiver\":\"settings\"}");
}

// Each incomplete pair must log "Command skipped!" and reach the recorder never; a fresh container
// per case keeps one case's setting from carrying into the next.
TEST(QtAppContainer, CommandsToTheHostNeedBothHandlerAndCallback) {
    RecordedCommands host;
    struct Case {
        ChromeCommandHandler handler;
        ChromeCommandCallback callback;
    };
    for (const Case& c :
         {Case{nullptr, nullptr}, Case{nullptr, &RecordedCommands::record}, Case{&host, nullptr}}) {
        QtAppContainer box;
        box.setChromeCommandCallback(c.handler, c.callback);
        LogCapture log;
        box.sendChromeCommand("settings", QJsonObject{{"type", "buttonClick"}});
        EXPECT_TRUE(log.contains(QtCriticalMsg, "Command skipped!"));
    }
    EXPECT_TRUE(host.texts.empty());
}

// Two hosts whose callbacks each insist on their own handler: a command that reaches one callback
// with the other's handler is counted as a mismatch.
struct PairedHost {
    // One counter shared by both hosts, so mismatches from either are tallied together.
    std::atomic<int>* mismatches;
    static void first(ChromeCommandHandler handler, const char*);
    static void second(ChromeCommandHandler handler, const char*);
};
PairedHost gFirst;
PairedHost gSecond;
// Each callback casts whatever handler it got, so even a mismatched handler leads to the shared
// counter.
void PairedHost::first(ChromeCommandHandler handler, const char*) {
    if (handler != &gFirst) ++*static_cast<PairedHost*>(handler)->mismatches;
}
void PairedHost::second(ChromeCommandHandler handler, const char*) {
    if (handler != &gSecond) ++*static_cast<PairedHost*>(handler)->mismatches;
}

// A second thread keeps swapping between the two pairs while this thread sends; if handler and
// callback were read separately, a send could mix them. The loop ends at the first mismatch or
// after 200000 sends.
TEST(QtAppContainer, HandlerAndCallbackChangeAsOnePair) {
    std::atomic<int> mismatches{0};
    gFirst.mismatches = &mismatches;
    gSecond.mismatches = &mismatches;
    QtAppContainer box;
    box.setChromeCommandCallback(&gFirst, &PairedHost::first);
    std::atomic<bool> stop{false};
    std::thread host([&] {
        for (int i = 0; !stop; ++i) {
            if (i % 2)
                box.setChromeCommandCallback(&gFirst, &PairedHost::first);
            else
                box.setChromeCommandCallback(&gSecond, &PairedHost::second);
        }
    });
    for (int i = 0; i < 200000 && mismatches == 0; ++i)
        box.sendChromeCommand("settings", QJsonObject{});
    stop = true;
    host.join();
    EXPECT_EQ(mismatches, 0);
}

// The container is created and detached on a thread that then ends; because the test's application
// exists, it must land on that application's thread, where a zero timer fires when events are
// processed.
TEST(QtAppContainer, ContainerMadeOnAnotherThreadLivesOnTheGuiThread) {
    std::unique_ptr<QtAppContainer> box;
    std::thread browserThread([&] {
        box = std::make_unique<QtAppContainer>();
        box->leaveCreatingThread();
    });
    browserThread.join();
    ASSERT_EQ(box->thread(), QCoreApplication::instance()->thread());
    bool fired = false;
    QTimer::singleShot(0, box.get(), [&] { fired = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired) << "the container's timers run on the GUI thread's loop";
}

// A repeated value must not notify again, and calls with two or zero arguments leave the version
// and the count alone.
TEST(QtAppContainer, SetVersionNotifiesOnlyChanges) {
    QtAppContainer box;
    QSignalSpy changed(&box, &QtAppContainer::versionNameChanged);
    box.execQtCommand(common("setVersion", {"1.2.3"}));
    box.execQtCommand(common("setVersion", {"1.2.3"}));
    EXPECT_EQ(box.versionName(), "1.2.3");
    EXPECT_EQ(changed.count(), 1);
    box.execQtCommand(common("setVersion", {"2", "3"}));
    box.execQtCommand(common("setVersion", {}));
    EXPECT_EQ(box.versionName(), "1.2.3");
    EXPECT_EQ(changed.count(), 1);
}

// Rows run in order on one container, so counts are cumulative: the default light gives no notice,
// the first dark one, a repeated dark, "sepia" and two arguments none, and returning to light the
// second.
TEST(QtAppContainer, SetUiThemeTakesOnlyLightOrDark) {
    QtAppContainer box;
    QSignalSpy changed(&box, &QtAppContainer::themeNameChanged);
    struct Case {
        QJsonArray args;
        const char* theme;
        int notices;
    };
    const Case cases[] = {
        {{"light"}, "light", 0}, {{"dark"}, "dark", 1},          {{"dark"}, "dark", 1},
        {{"sepia"}, "dark", 1},  {{"light", "dark"}, "dark", 1}, {{"light"}, "light", 2},
    };
    for (const Case& c : cases) {
        box.execQtCommand(common("setUiTheme", c.args));
        EXPECT_EQ(box.themeName(), c.theme);
        EXPECT_EQ(changed.count(), c.notices);
    }
}

// The non-object and the two-member object are skipped, so "x" falls back to its key. LogCapture
// starts after the commands, so the skip warnings do not count against the empty check on found
// keys.
TEST(QtAppContainer, LocalisationStringsAccumulateAndLaterTextsWin) {
    QtAppContainer box;
    box.execQtCommand(common("setLocalizationStrings",
                             {QJsonObject{{"a", "first"}}, QJsonObject{{"a", "second"}}, "not an object",
                              QJsonObject{{"x", "1"}, {"y", "2"}}, QJsonObject{{"b", "bee"}}}));
    box.execQtCommand(common("setLocalizationStrings", {QJsonObject{{"c", "sea"}}}));
    LogCapture log;
    EXPECT_EQ(box.i18n("a"), "second");
    EXPECT_EQ(box.i18n("b"), "bee");
    EXPECT_EQ(box.i18n("c"), "sea");
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(box.i18n("x"), "x");
    EXPECT_EQ(box.i18n("missing"), "missing");
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Localization key not found: missing"));
}

// qtEventLoopStarted is a name the container sends, not one it handles, so it takes the unknown
// path: one info line with the quoted name, the argument kept out, and nothing for QML.
TEST(QtAppContainer, UnknownCommonCommandsAreLoggedByNameWithoutArguments) {
    QtAppContainer box;
    QSignalSpy toQml(&box, &QtAppContainer::execQtCommandOnQmlSide);
    LogCapture log;
    box.execQtCommand(common("qtEventLoopStarted", {"passcode-123456"}));
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_EQ(log.messages()[0].type, QtInfoMsg);
    EXPECT_EQ(log.messages()[0].text, "Received common command: \"qtEventLoopStarted\"");
    EXPECT_EQ(toQml.count(), 0);
}

// Only one of the two settings commands appears on the controller's signal; data that is not an
// object reaches QML empty, and the empty command arrives with receiver "".
TEST(QtAppContainer, RoutesByReceiver) {
    QtAppContainer box;
    box.createNativeHelpers();
    QSignalSpy toQml(&box, &QtAppContainer::execQtCommandOnQmlSide);
    QSignalSpy toSettings(box.settings(), &SettingsController::execQtCommandOnQmlSide);

    box.execQtCommand(parse(R"({"receiver":"settings","data":{"type":"event","callback_id":"e"}})"));
    box.execQtCommand(parse(R"({"receiver":"settings","data":{}})"));
    box.execQtCommand(parse(R"({"receiver":"passcode","data":{"type":"functionCall"}})"));
    box.execQtCommand(parse(R"({"receiver":"prefs","data":"not an object"})"));
    box.execQtCommand(QJsonObject{});

    ASSERT_EQ(toSettings.count(), 1);
    EXPECT_EQ(toSettings[0][0].toJsonObject(), parse(R"({"type":"event","callback_id":"e"})"));
    ASSERT_EQ(toQml.count(), 3);
    EXPECT_EQ(toQml[0][0].toString(), "passcode");
    EXPECT_EQ(toQml[0][1].toJsonObject(), parse(R"({"type":"functionCall"})"));
    EXPECT_EQ(toQml[1][0].toString(), "prefs");
    EXPECT_TRUE(toQml[1][1].toJsonObject().isEmpty());
    EXPECT_EQ(toQml[2][0].toString(), "");
}

// Setting the callback again after exitQtApp does not revive sending, and nothing is logged, not
// even "Command skipped!".
TEST(QtAppContainer, AfterShutdownCommandsAreDroppedBothWaysWithoutMessages) {
    QtAppContainer box;
    box.createNativeHelpers();
    RecordedCommands host;
    box.setChromeCommandCallback(&host, &RecordedCommands::record);
    box.exitQtApp();
    box.setChromeCommandCallback(&host, &RecordedCommands::record);
    QSignalSpy toQml(&box, &QtAppContainer::execQtCommandOnQmlSide);
    QSignalSpy toSettings(box.settings(), &SettingsController::execQtCommandOnQmlSide);
    LogCapture log;
    box.execQtCommand(parse(R"({"receiver":"prefs","data":{"type":"x"}})"));
    box.execQtCommand(parse(R"({"receiver":"settings","data":{"type":"x"}})"));
    box.execQtCommand(common("setUiTheme", {"dark"}));
    box.sendChromeCommand("settings", QJsonObject{{"type", "buttonClick"}});
    EXPECT_EQ(toQml.count(), 0);
    EXPECT_EQ(toSettings.count(), 0);
    EXPECT_EQ(box.themeName(), "light");
    EXPECT_TRUE(host.texts.empty());
    EXPECT_TRUE(log.messages().empty());
}

// One forwarded log call, copied because the host receives pointers valid only during the call.
struct ForwardedLine {
    LogLevel level;
    std::string file;
    int line;
    std::string message;
};
std::vector<ForwardedLine> gForwarded;
void forward(LogLevel level, const char* file, int line, const char* message) {
    gForwarded.push_back({level, file, line, message});
}

// Checks the level for every message type, then calls the handler directly, once with an empty
// context whose missing file must arrive as "" and once with a file and line; installing null
// afterwards restores Qt's default handler.
TEST(QtAppContainer, LogForwardingMapsEveryLevel) {
    const std::pair<QtMsgType, LogLevel> table[] = {
        {QtDebugMsg, QT_LOG_DEBUG},       {QtInfoMsg, QT_LOG_INFO},   {QtWarningMsg, QT_LOG_WARNING},
        {QtCriticalMsg, QT_LOG_CRITICAL}, {QtFatalMsg, QT_LOG_FATAL},
    };
    for (const auto& [type, level] : table)
        EXPECT_EQ(QtAppContainer::toLogLevel(type), level);

    gForwarded.clear();
    QtAppContainer::setLogCallback(&forward);
    QtAppContainer::logProcessing(QtWarningMsg, QMessageLogContext(), "no context");
    QtAppContainer::logProcessing(QtInfoMsg, QMessageLogContext("page.qml", 12, "f", "qml"), "with context");
    qInstallMessageHandler(nullptr);
    ASSERT_EQ(gForwarded.size(), 2u);
    EXPECT_EQ(gForwarded[0].level, QT_LOG_WARNING);
    EXPECT_EQ(gForwarded[0].file, "");
    EXPECT_EQ(gForwarded[0].message, "no context");
    EXPECT_EQ(gForwarded[1].level, QT_LOG_INFO);
    EXPECT_EQ(gForwarded[1].file, "page.qml");
    EXPECT_EQ(gForwarded[1].line, 12);
}

}  // namespace
}  // namespace kurno::qt
