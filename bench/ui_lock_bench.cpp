// How fast the lock page covers the settings window: the time and the frames from the host's
// "lock" (app area on) to the first frame that shows the lock page, against the floor of the same
// run, a host "notification" to the first frame that shows the notice. A locked browser must not
// show its settings even briefly: the goal is at most two frames more than the notice takes.
//
// Usage: ui_lock_bench [--rounds N]   (needs an X server: run it under xvfb-run)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/arguments.h"
#include "bench/median.h"
#include "bench/window_items.h"
#include "ui/kurno_qt_api.h"

namespace {

constexpr int kWaitMs = 20000;

void ignoreCommand(void*, const char*) {}

void exec(const std::string& command) {
    kurno::qt::ExecQtCommand(command.c_str());
}

void passcodeCall(const char* funcName) {
    exec(std::string(R"({"receiver":"passcode","data":{"type":"functionCall","func_name":")") + funcName +
         R"(","args":[]}})");
}

// Runs the event loop until the condition holds; false on time-out.
bool spinUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > kWaitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

QObject* named(QQuickWindow* window, const char* name) {
    if (QObject* found = window->findChild<QObject*>(QString::fromLatin1(name))) return found;
    return window->contentItem()->findChild<QObject*>(QString::fromLatin1(name));
}

struct Reading {
    double ms = 0;
    int frames = 0;  // frames put on screen from the command up to and with the one that shows it
};

// From the command to the first frame rendered after the user interface shows the target.
bool timeToFrame(QQuickWindow* window, std::atomic<int>& frames, const std::function<void()>& command,
                 const std::function<bool()>& shown, Reading& reading) {
    QElapsedTimer clock;
    const int before = frames.load();
    clock.start();
    command();
    if (!spinUntil(shown)) return false;
    const int whenShown = frames.load();
    window->update();
    if (!spinUntil([&] { return frames.load() > whenShown; })) return false;
    reading.ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    reading.frames = frames.load() - before;
    return true;
}

int measure(int rounds) {
    kurno::qt::Settings::ShowSettingsFor(0);
    QQuickWindow* window = nullptr;
    if (!spinUntil([&] { return (window = settingsWindow()) && window->isExposed(); })) return 1;
    std::atomic<int> frames{0};
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&frames] { frames.fetch_add(1); },
        Qt::DirectConnection);
    window->update();
    if (!spinUntil([&] { return frames.load() > 0; })) return 1;
    exec(
        R"({"receiver":"prefs","data":{"type":"preferenceResponse","callback_id":"kurno.passcode.app_lock_area","args":[true]}})");
    QObject* lockLayer = named(window, "lockLayer");
    // The notice is made when the first one arrives: one unmeasured notice makes it, so that every
    // measured round finds it made, as the lock layer is.
    exec(
        R"({"receiver":"settings","data":{"type":"notification","args":["duplicatePasswordsFound","example.org"]}})");
    QObject* notice = nullptr;
    QObject* noticeClose = nullptr;
    if (!spinUntil([&] {
            notice = named(window, "notice");
            noticeClose = named(window, "notificationClose");
            return notice && noticeClose && notice->property("visible").toBool();
        }))
        return 1;
    QMetaObject::invokeMethod(noticeClose, "clicked");
    if (!lockLayer || !spinUntil([&] { return !notice->property("visible").toBool(); })) return 1;

    std::vector<double> lockMs, noticeMs, lockFrames, noticeFrames;
    for (int round = 0; round < rounds; ++round) {
        Reading lock;
        Reading shownNotice;
        const bool ok =
            timeToFrame(
                window, frames, [] { passcodeCall("lock"); },
                [&] { return lockLayer->property("opened").toBool(); }, lock) &&
            (passcodeCall("unlock"), spinUntil([&] { return !lockLayer->property("visible").toBool(); })) &&
            timeToFrame(
                window, frames,
                [] {
                    exec(
                        R"({"receiver":"settings","data":{"type":"notification","args":["duplicatePasswordsFound","example.org"]}})");
                },
                [&] { return notice->property("visible").toBool(); }, shownNotice) &&
            QMetaObject::invokeMethod(noticeClose, "clicked") &&
            spinUntil([&] { return !notice->property("visible").toBool(); });
        if (!ok) {
            std::fprintf(stderr, "round %d: a command put no frame on screen\n", round);
            return 1;
        }
        lockMs.push_back(lock.ms);
        lockFrames.push_back(lock.frames);
        noticeMs.push_back(shownNotice.ms);
        noticeFrames.push_back(shownNotice.frames);
    }
    const double lockMedian = median(lockMs);
    const double noticeMedian = median(noticeMs);
    const double extraFrames = median(lockFrames) - median(noticeFrames);
    std::printf(
        "lock to first locked frame: median %.1f ms, %.0f frames; notification to first notice frame "
        "(floor): "
        "median %.1f ms, %.0f frames; ratio %.2f; extra frames %.0f (goal <= 2); %d rounds\n",
        lockMedian, median(lockFrames), noticeMedian, median(noticeFrames), lockMedian / noticeMedian,
        extraFrames, rounds);
    std::fflush(stdout);
    return extraFrames <= 2 ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = intArgument(argc, argv, "--rounds", 30);
    if (rounds < 1) return 2;
    initResources();
    kurno::qt::SetArgcArgv(argc, argv);
    kurno::qt::SetChromeCommandCallback(nullptr, &ignoreCommand);
    kurno::qt::InitQtLib();
    kurno::qt::InitQmlEngine();
    int status = 1;
    QTimer::singleShot(0, [&] {
        status = measure(rounds);
        kurno::qt::DestructQtLib();
    });
    kurno::qt::RunQtEventLoop();
    return status;
}
