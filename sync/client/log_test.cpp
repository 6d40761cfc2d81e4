/*
 * Tests the logging functions: the exact printed line per level, when printing happens given the
 * thread's logger, that the logger's event comes after the printed line, and that loggers belong
 * to one thread. A thread's logger is never cleared by the library, so each case runs on a new
 * thread to start without one. Standard output is captured around that thread and read only after
 * it joins.
 */
#include "sync/client/log.h"
#include "sync/data/model/enum_constant.h"

#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "testing/host/recording_logger.h"
#include "testing/stdout_capture.h"

namespace {

using namespace com::kurno::sync::client;
using kurno::testing::RecordingLogger;
using kurno::testing::StdoutCapture;
using Event = RecordingLogger::Event;

struct LogCase {
    const char* name;
    // Empty means no logger is set; true or false builds a RecordingLogger with that flag, and the
    // "does not print" rows show false suppresses the printed line.
    std::optional<bool> loggerPrints;  // no logger when empty
    void (*logFunction)(const std::string&);
    LogLevel level;
    std::string message;
    std::string printed;
};

// Runs on a fresh thread, which starts without a logger.
struct Outcome {
    std::string printed;
    std::vector<Event> events;
};
// The capture exists before the thread starts and is read after join, so every write the thread
// makes is included; events are copied out inside the thread while the recorder is still alive.
Outcome logOnFreshThread(const LogCase& each) {
    Outcome outcome;
    StdoutCapture capture;
    std::thread([&] {
        std::shared_ptr<RecordingLogger> recorder;
        if (each.loggerPrints) {
            recorder = std::make_shared<RecordingLogger>(*each.loggerPrints);
            setLogger(recorder);
        }
        each.logFunction(each.message);
        if (recorder) outcome.events = recorder->events();
    }).join();
    outcome.printed = capture.text();
    return outcome;
}

TEST(Log, LineFormatAndLoggerTable) {
    const LogCase cases[] = {
        {"no logger", std::nullopt, logInfo, LogLevel::INFO, "hello",
         "[VevuZOV]\nLevel: INFO\n Message: [hello].\n"},
        {"no logger, warning", std::nullopt, logWarning, LogLevel::WARNING, "w",
         "[VevuZOV]\nLevel: WARNING\n Message: [w].\n"},
        {"logger that prints", true, logError, LogLevel::ERROR, "bad",
         "[VevuZOV]\nLevel: ERROR\n Message: [bad].\n"},
        {"logger that does not print", false, logError, LogLevel::ERROR, "quiet", ""},
        {"empty message", true, logInfo, LogLevel::INFO, "", "[VevuZOV]\nLevel: INFO\n Message: [].\n"},
        {"line ends unchanged", true, logWarning, LogLevel::WARNING, "a\nb\r\n] .",
         "[VevuZOV]\nLevel: WARNING\n Message: [a\nb\r\n] .].\n"},
        {"non-ASCII unchanged", false, logInfo, LogLevel::INFO, "\xC3\xA4\xF0\x9F\x98\x80", ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const Outcome outcome = logOnFreshThread(each);
        EXPECT_EQ(outcome.printed, each.printed);
        // Any logger gets exactly one event with the level and the message unchanged, whether or
        // not it prints; non-ASCII bytes and embedded line ends arrive as given. Without a logger
        // nothing is recorded.
        const std::vector<Event> expected =
            each.loggerPrints ? std::vector<Event>{{each.level, each.message}} : std::vector<Event>{};
        EXPECT_EQ(outcome.events, expected);
    }
}

// Prints a marker when it receives an event, to show where the event fell among printed lines.
class MarkingLogger final : public ClientLogger {
public:
    bool shouldPrintLogs() const override { return true; }
    void onLogEvent(LogLevel, const std::string& message) override {
        std::fputs(("<event " + message + ">").c_str(), stdout);
        std::fflush(stdout);
    }
};

// The expected text shows the order: the line for "first" precedes its marker because the line is
// printed before the logger is told. The nested thread sees no logger, so "elsewhere" prints with
// no marker, and "second" goes to a recorder that does not print, so it adds nothing.
TEST(Log, PrintsBeforeTheEventAndKeepsLoggersPerThread) {
    StdoutCapture capture;
    std::thread([] {
        setLogger(std::make_shared<MarkingLogger>());
        logInfo("first");
        std::thread([] {
            EXPECT_EQ(logger(), nullptr);
            logInfo("elsewhere");
        }).join();
        const auto recorder = std::make_shared<RecordingLogger>(false);
        setLogger(recorder);  // replaces the previous logger for every later call
        logInfo("second");
        EXPECT_EQ(recorder->messages(), std::vector<std::string>{"second"});
        EXPECT_EQ(logger(), recorder);
    }).join();
    EXPECT_EQ(capture.text(),
              "[VevuZOV]\nLevel: INFO\n Message: [first].\n<event first>"
              "[VevuZOV]\nLevel: INFO\n Message: [elsewhere].\n");
}

TEST(Log, LevelEnumeration) {
    EXPECT_EQ(com::kurno::sync::util::enumValues<LogLevel>(),
              (std::vector{LogLevel::INFO, LogLevel::WARNING, LogLevel::ERROR}));
    EXPECT_EQ(com::kurno::sync::util::enumConstant(LogLevel::WARNING)->toString(), "WARNING");
    EXPECT_EQ(com::kurno::sync::util::enumOrdinal(LogLevel::ERROR), 2);
    EXPECT_TRUE(RecordingLogger().isInstanceOf(ClientLogger::staticType()));
}

}  // namespace
