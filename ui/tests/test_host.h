#pragma once
// A fake browser: loads libkurno_qt6_ui with dlopen as a browser does, sets its callbacks before
// InitQmlEngine, answers the library's requests from HostFixtures, and records every command and
// log line it receives. The event loop runs on the thread that calls runLoop (the main thread);
// tests drive the library from another thread.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ui/kurno_qt_api.h"
#include "ui/tests/host_fixtures.h"

namespace kurno::qt::testing {

struct UiLibrary {
    void (*initResources)() = nullptr;
    void (*SetArgcArgv)(int, char**) = nullptr;
    bool (*InitQtLib)() = nullptr;
    void (*SetLogCategories)(const char*) = nullptr;
    void (*InitQmlEngine)() = nullptr;
    void (*ExecQtCommand)(const char*) = nullptr;
    void (*SetChromeCommandCallback)(ChromeCommandHandler, ChromeCommandCallback) = nullptr;
    int (*RunQtEventLoop)() = nullptr;
    void (*DestructQtLib)() = nullptr;
    void (*SetLogCallback)(LogCallback) = nullptr;
    void (*ShowSettingsFor)(uintptr_t) = nullptr;
};

struct LogLine {
    LogLevel level;
    std::string file;
    int line;
    std::string message;
};

class TestHost {
public:
    static TestHost& instance();

    // dlopen and resolve all eleven entries; false (with a message on stderr) when one is missing.
    bool load(const std::string& libraryPath);
    UiLibrary& ui() { return ui_; }
    // Changes the answers under the lock the GUI thread's callbacks take.
    void configure(const std::function<void(HostFixtures&)>& change);

    // initResources and the set-up calls, in the browser's order, on the calling thread (a browser
    // makes them on its main thread, which need not be the thread it gives the user interface).
    void setUp();

    // Commands a browser sends unasked, and the replies it kept back (HostFixtures::hold).
    void exec(const std::string& command);
    void pushEvent(const std::string& name, const nlohmann::json& args);
    void pushNotification(const std::string& type, const std::string& data);
    void releaseHeldReplies();

    std::vector<std::string> commands();
    // Every command since the start, never cleared.
    std::vector<std::string> history();
    std::vector<LogLine> logs();
    void clearRecords();
    // Waits (bounded) until the records satisfy the predicate; true when they did.
    bool waitForCommands(const std::function<bool(const std::vector<std::string>&)>& done);
    bool waitForLogs(const std::function<bool(const std::vector<LogLine>&)>& done);

    // Event loop hand-off between the main thread and the test thread.
    int runLoop();  // main thread: runs the loop, records its exit code
    // Test thread: waits until the loop has returned count times in all; exitCode is the latest code.
    bool waitForLoopExits(int count, int& exitCode);
    void requestLoopRerun();   // test thread: main runs the loop once more
    void finish();             // test thread: main stops
    bool waitRerunOrFinish();  // main thread: true to run again

private:
    static void onCommand(ChromeCommandHandler handler, const char* command);
    static void onLog(LogLevel level, const char* file, int line, const char* message);
    void recordCommand(std::string command);
    void recordLog(LogLine line);

    UiLibrary ui_;
    HostFixtures fixtures_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> commands_;
    std::vector<std::string> history_;
    std::vector<LogLine> logs_;
    int loopExits_ = 0;
    int lastExitCode_ = 0;
    bool rerun_ = false;
    bool finished_ = false;
    char programName_[16] = "kurno-test-host";
    char* argv_[2] = {programName_, nullptr};
};

// The one host of the test program, and a command sent to the user interface as a browser sends it.
TestHost& host();
void exec(const nlohmann::json& command);

// Joins the threads Qt's global pool keeps for later work. Left alone, each ends by itself once it
// has idled 30 seconds, which may fall in the leak check at exit, while LeakSanitizer stops and reads
// every thread. The library keeps its application and engine (and so their own threads, which wait
// idle) until the process ends; only these come and go on their own. After the last event loop.
void endQtPoolThreads();

// Runs every test on a thread of its own while the calling thread, the user interface's, runs the
// library's loop; ends the library when the tests are done (a filtered run may skip the test that
// ends it) and answers their result. After InitQtLib and InitQmlEngine on the calling thread.
int runTestsBesideTheLoop(TestHost& host);

}  // namespace kurno::qt::testing
