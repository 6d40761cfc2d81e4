/*
 * Loads the user interface library and plays the browser around it: load finds the C entries with
 * dlsym, setUp registers the host's log and command callbacks, and the static callbacks answer
 * commands from HostFixtures and record commands and log lines. One mutex guards the fixtures, the
 * records and the loop bookkeeping. One condition variable, changed_, is notified on every record,
 * loop exit, rerun request and finish, so each wait method rechecks only its own predicate on any
 * change. runTestsBesideTheLoop ties it together: the tests run on a driver thread while the
 * calling thread runs the event loop, again on each rerun request, until finish.
 */
#include "ui/tests/test_host.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <QThreadPool>
#include <cstdio>
#include <thread>

namespace kurno::qt::testing {

namespace {
// Generous bound for work the GUI thread does for us; the tests never measure time.
constexpr std::chrono::seconds kPatience{20};

// Casts the dlsym result to the entry's function-pointer type; a missing symbol leaves the entry
// null and returns false.
template <typename F>
bool resolve(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(dlsym(library, name));
    if (!entry) std::fprintf(stderr, "missing entry %s\n", name);
    return entry != nullptr;
}
}  // namespace

// Never destroyed: the library keeps the host's log callback until the process ends, and Qt still
// logs from its own exit-time clean-up (with debug messages on: each plug-in it unloads), after
// the program's static objects are gone.
TestHost& TestHost::instance() {
    static TestHost* const host = new TestHost;
    return *host;
}

bool TestHost::load(const std::string& libraryPath) {
    void* library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "dlopen failed: %s\n", dlerror());
        return false;
    }
    // initResources is found by its C++ mangled name; the other ten entries are plain C names.
    // Combining with &= keeps resolving after a failure, so every missing name is printed in one
    // run.
    bool ok = resolve(library, "_Z13initResourcesv", ui_.initResources);
    ok &= resolve(library, "SetArgcArgv", ui_.SetArgcArgv);
    ok &= resolve(library, "InitQtLib", ui_.InitQtLib);
    ok &= resolve(library, "SetLogCategories", ui_.SetLogCategories);
    ok &= resolve(library, "InitQmlEngine", ui_.InitQmlEngine);
    ok &= resolve(library, "ExecQtCommand", ui_.ExecQtCommand);
    ok &= resolve(library, "SetChromeCommandCallback", ui_.SetChromeCommandCallback);
    ok &= resolve(library, "RunQtEventLoop", ui_.RunQtEventLoop);
    ok &= resolve(library, "DestructQtLib", ui_.DestructQtLib);
    ok &= resolve(library, "SetLogCallback", ui_.SetLogCallback);
    ok &= resolve(library, "ShowSettingsFor", ui_.ShowSettingsFor);
    return ok;
}

void TestHost::setUp() {
    ui_.initResources();
    // argv_ holds the program name followed by a null pointer, which is why argc is 1.
    ui_.SetArgcArgv(1, argv_);
    ui_.SetLogCallback(&TestHost::onLog);
    ui_.SetLogCategories("");
    ui_.SetChromeCommandCallback(this, &TestHost::onCommand);
}

// The lock is the one onCommand takes, so the fixtures never change while a command is being
// answered.
void TestHost::configure(const std::function<void(HostFixtures&)>& change) {
    std::lock_guard lock(mutex_);
    change(fixtures_);
}

void TestHost::exec(const std::string& command) {
    ui_.ExecQtCommand(command.c_str());
}

TestHost& host() {
    return TestHost::instance();
}

void exec(const nlohmann::json& command) {
    host().exec(command.dump());
}

void TestHost::pushEvent(const std::string& name, const nlohmann::json& args) {
    exec(settingsEvent(name, args));
}

void TestHost::pushNotification(const std::string& type, const std::string& data) {
    exec(settingsNotification(type, data));
}

void TestHost::releaseHeldReplies() {
    std::vector<std::string> replies;
    {
        std::lock_guard lock(mutex_);
        replies = fixtures_.takeHeld();
    }
    for (const std::string& reply : replies)
        exec(reply);
}

// Runs on whatever thread the library calls from. The answer is computed under mutex_, but the
// lock is released before recording and before the reply goes back through ExecQtCommand, so
// nothing the library does in response runs with mutex_ held.
void TestHost::onCommand(ChromeCommandHandler handler, const char* command) {
    auto* host = static_cast<TestHost*>(handler);
    std::string text(command);
    std::optional<std::string> reply;
    {
        std::lock_guard lock(host->mutex_);
        reply = host->fixtures_.answer(text);
    }
    host->recordCommand(std::move(text));
    if (reply) host->ui_.ExecQtCommand(reply->c_str());
}

// Static because the library takes a plain function pointer, so it reaches the host through
// instance(); each line is also echoed to stderr with its numeric level.
void TestHost::onLog(LogLevel level, const char* file, int line, const char* message) {
    instance().recordLog(LogLine{level, file, line, message});
    std::fprintf(stderr, "[ui %d] %s\n", static_cast<int>(level), message);
}

// history_ gets a copy before commands_ takes the moved string; clearRecords later empties
// commands_ and logs_ but never history_.
void TestHost::recordCommand(std::string command) {
    std::lock_guard lock(mutex_);
    history_.push_back(command);
    commands_.push_back(std::move(command));
    changed_.notify_all();
}

void TestHost::recordLog(LogLine line) {
    std::lock_guard lock(mutex_);
    logs_.push_back(std::move(line));
    changed_.notify_all();
}

std::vector<std::string> TestHost::commands() {
    std::lock_guard lock(mutex_);
    return commands_;
}

std::vector<std::string> TestHost::history() {
    std::lock_guard lock(mutex_);
    return history_;
}

std::vector<LogLine> TestHost::logs() {
    std::lock_guard lock(mutex_);
    return logs_;
}

void TestHost::clearRecords() {
    std::lock_guard lock(mutex_);
    commands_.clear();
    logs_.clear();
}

// wait_for rechecks done under the lock after each notify and returns its last result, false if
// kPatience runs out first. done runs with mutex_ held, so it must not call back into the host.
bool TestHost::waitForCommands(const std::function<bool(const std::vector<std::string>&)>& done) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] { return done(commands_); });
}

bool TestHost::waitForLogs(const std::function<bool(const std::vector<LogLine>&)>& done) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] { return done(logs_); });
}

// The loop itself runs without the lock; only the bookkeeping after it returns is locked and
// notified, so the test thread can count exits.
int TestHost::runLoop() {
    const int exitCode = ui_.RunQtEventLoop();
    std::lock_guard lock(mutex_);
    ++loopExits_;
    lastExitCode_ = exitCode;
    changed_.notify_all();
    return exitCode;
}

// count is cumulative over all runs of the loop: after one rerun a caller waits for 2. exitCode is
// written even when the wait times out.
bool TestHost::waitForLoopExits(int count, int& exitCode) {
    std::unique_lock lock(mutex_);
    const bool exited = changed_.wait_for(lock, kPatience, [&] { return loopExits_ >= count; });
    exitCode = lastExitCode_;
    return exited;
}

void TestHost::requestLoopRerun() {
    std::lock_guard lock(mutex_);
    rerun_ = true;
    changed_.notify_all();
}

void TestHost::finish() {
    std::lock_guard lock(mutex_);
    finished_ = true;
    changed_.notify_all();
}

// An untimed wait: the main thread blocks until a rerun or finish is requested. Finish wins over a
// pending rerun, and rerun_ is reset so each request runs the loop only once more.
bool TestHost::waitRerunOrFinish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return rerun_ || finished_; });
    const bool again = rerun_ && !finished_;
    rerun_ = false;
    return again;
}

void endQtPoolThreads() {
    QThreadPool::globalInstance()->waitForDone();
}

// testResult stays 1 unless the tests ran. The driver sets finish before ending the library, so
// when the loop returns the main thread finds finished_ and leaves the do-while instead of
// waiting; then the driver is joined and the pool threads are ended.
int runTestsBesideTheLoop(TestHost& host) {
    int testResult = 1;
    std::thread driver([&] {
        testResult = RUN_ALL_TESTS();
        host.finish();
        host.ui().DestructQtLib();
    });
    do {
        host.runLoop();
    } while (host.waitRerunOrFinish());
    driver.join();
    endQtPoolThreads();
    return testResult;
}

}  // namespace kurno::qt::testing
