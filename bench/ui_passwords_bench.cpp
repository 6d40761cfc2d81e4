// The password page with thousands of saved passwords, each figure against a floor measured in the
// same run, every measurement in a fresh process:
// - a click on the passwords row to the page's first frame with its rows, and a keystroke in the
//   search to the frame of the filtered rows, against the same page with 10 entries;
// - the frame time, median and worst, while the table scrolls from top to bottom, against a bare
//   Qt Quick list of as many one-line rows, scrolled the same way.
//
// Usage: ui_passwords_bench [--entries N] [--runs N] [--step PIXELS]   (run it under xvfb-run)
// The program runs itself as the measured processes (--child page|list).

#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/arguments.h"
#include "bench/child_process.h"
#include "bench/frame_counter.h"
#include "bench/median.h"
#include "bench/window_items.h"
#include "ui/kurno_qt_api.h"

namespace {

constexpr int kRowHeight = 40;

struct ScrollTimes {
    double medianMs = 0;
    double worstMs = 0;
};

// Scrolls the view from its top to its bottom, `step` pixels a frame, timing each frame; zeros for
// a view with nothing to scroll.
std::optional<ScrollTimes> scrollThrough(QQuickItem* view, const FrameCounter& counter, int step) {
    const double top = view->property("originY").toDouble();
    const double bottom = top + view->property("contentHeight").toDouble() - view->height();
    std::vector<double> frames;
    for (double y = top + step; y <= bottom + step - 1; y += step) {
        const int seen = counter.frames();
        QElapsedTimer clock;
        clock.start();
        view->setProperty("contentY", std::min(y, bottom));
        if (!counter.waitForFrameAfter(seen)) return std::nullopt;
        frames.push_back(elapsedMs(clock));
    }
    if (frames.empty()) return ScrollTimes{};
    return ScrollTimes{median(frames), *std::max_element(frames.begin(), frames.end())};
}

// The frame time of the window redrawn without any change: what every frame costs before the
// table's own work.
double idleFrameMs(QQuickWindow* window, const FrameCounter& counter) {
    std::vector<double> frames;
    for (int i = 0; i < 20; ++i) {
        const int seen = counter.frames();
        QElapsedTimer clock;
        clock.start();
        window->update();
        if (!counter.waitForFrameAfter(seen)) return 0;
        frames.push_back(elapsedMs(clock));
    }
    return median(frames);
}

struct PageResult {
    double openMs = 0;
    double keystrokeMs = 0;
    ScrollTimes scroll;
    double idleMs = 0;
};

int gEntries = 0;

std::string passwordList(int entries) {
    QJsonArray list;
    for (int i = 0; i < entries; ++i) {
        const QString site = QStringLiteral("https://site%1.example/").arg(i);
        list.append(QJsonObject{{"id", i},
                                {"username", QStringLiteral("user%1").arg(i)},
                                {"affiliatedDomains", QJsonArray{QJsonObject{{"name", site}}}},
                                {"storedIn", "DEVICE"}});
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact).toStdString();
}

// Made before the measurements: a browser has its list at hand, and making it is not the page's work.
std::string gPasswordList;

// The browser's side: answers the saved-password list, ignores every other request.
void answerCommand(void*, const char* command) {
    const QJsonObject data = QJsonDocument::fromJson(QByteArray(command)).object().value("data").toObject();
    if (data.value("func_name").toString() != QLatin1String("passwordsPrivate.getSavedPasswordList")) return;
    const std::string reply =
        R"({"receiver":"settings","data":{"type":"extFunctionResponse","callback_id":)" +
        std::to_string(data.value("callback_id").toInt()) + R"(,"success":true,"args":[)" +
        passwordList(gEntries) + "]}}";
    kurno::qt::ExecQtCommand(reply.c_str());
}

// Press and release of one character key, as the window's input delivers them.
void typeKey(QQuickWindow* window, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
}

std::optional<PageResult> measurePage(int step) {
    QQuickWindow* window = shownSettingsWindow();
    if (!window) return std::nullopt;
    FrameCounter counter;
    counter.watch(window);
    QQuickItem* autofillEntry = findItem(window, "autofillEntry");
    if (!autofillEntry) return std::nullopt;
    autofillEntry->setProperty("checked", true);
    QQuickItem* row = nullptr;
    if (!waitUntil([&] { return (row = findItem(window, "passwordsRow")) != nullptr; })) return std::nullopt;
    if (!counter.waitForFrameAfter(counter.frames())) return std::nullopt;

    PageResult result;
    QElapsedTimer clock;
    clock.start();
    QMetaObject::invokeMethod(row, "clicked");
    QQuickItem* table = nullptr;
    if (!waitUntil([&] {
            table = findItem(window, "passwordTable");
            return table && table->property("count").toInt() == gEntries;
        }))
        return std::nullopt;
    if (!counter.waitForFrameAfter(counter.frames())) return std::nullopt;
    result.openMs = elapsedMs(clock);

    // "7" keeps one entry in ten.
    QQuickItem* search = findItem(window, "passwordSearch");
    auto* editor = search ? search->property("searchBar").value<QQuickItem*>() : nullptr;
    editor = editor ? editor->property("editor").value<QQuickItem*>() : nullptr;
    if (!editor) return std::nullopt;
    editor->forceActiveFocus();
    const int shownBefore = table->property("count").toInt();
    clock.restart();
    typeKey(window, Qt::Key_7, QStringLiteral("7"));
    if (!waitUntil([&] { return table->property("count").toInt() != shownBefore; })) return std::nullopt;
    if (!counter.waitForFrameAfter(counter.frames())) return std::nullopt;
    result.keystrokeMs = elapsedMs(clock);

    typeKey(window, Qt::Key_Backspace, QString());
    if (!waitUntil([&] { return table->property("count").toInt() == gEntries; })) return std::nullopt;
    if (!counter.waitForFrameAfter(counter.frames())) return std::nullopt;
    const std::optional<ScrollTimes> scroll = scrollThrough(table, counter, step);
    if (!scroll) return std::nullopt;
    result.scroll = *scroll;
    result.idleMs = idleFrameMs(window, counter);
    return result;
}

int runPageChild(int argc, char** argv, int step) {
    gPasswordList = passwordList(gEntries);
    initResources();
    kurno::qt::SetArgcArgv(argc, argv);
    // The library drops commands sent to a null handler.
    static int browser = 0;
    kurno::qt::SetChromeCommandCallback(&browser, &answerCommand);
    kurno::qt::InitQtLib();
    kurno::qt::InitQmlEngine();
    int status = 1;
    QTimer::singleShot(0, [&] {
        if (const std::optional<PageResult> result = measurePage(step)) {
            std::printf("open_ms=%.3f key_ms=%.3f scroll_median_ms=%.3f scroll_worst_ms=%.3f idle_ms=%.3f\n",
                        result->openMs, result->keystrokeMs, result->scroll.medianMs, result->scroll.worstMs,
                        result->idleMs);
            std::fflush(stdout);
            status = 0;
        } else {
            std::fprintf(stderr, "the password page did not show its rows\n");
        }
        kurno::qt::DestructQtLib();
    });
    kurno::qt::RunQtEventLoop();
    return status;
}

// The floor: a plain list of one-line rows as high and as wide as the password table.
const char* kBareList = R"(
import QtQuick
Window {
    width: 1200
    height: 600
    visible: true
    ListView {
        objectName: "bareList"
        x: 280
        y: 100
        width: 680
        height: 505
        clip: true
        model: rowCount
        delegate: Text {
            required property int index
            height: 40
            text: "row " + index
        }
    }
}
)";

int runListChild(int argc, char** argv, int step) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    int status = 1;
    QTimer::singleShot(0, [&] {
        engine.loadData(QByteArray(kBareList).replace("rowCount", QByteArray::number(gEntries)));
        auto* window = engine.rootObjects().isEmpty()
                           ? nullptr
                           : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        FrameCounter counter;
        std::optional<ScrollTimes> scroll;
        double idleMs = 0;
        if (window) {
            counter.watch(window);
            QQuickItem* list = findItem(window, "bareList");
            if (list && counter.waitForFrameAfter(0)) scroll = scrollThrough(list, counter, step);
            if (scroll) idleMs = idleFrameMs(window, counter);
        }
        if (scroll) {
            std::printf("scroll_median_ms=%.3f scroll_worst_ms=%.3f idle_ms=%.3f\n", scroll->medianMs,
                        scroll->worstMs, idleMs);
            std::fflush(stdout);
            status = 0;
        } else {
            std::fprintf(stderr, "the bare list did not scroll\n");
        }
        QCoreApplication::exit(0);
    });
    QGuiApplication::exec();
    return status;
}

// Runs this program as a measured child and returns the line it printed; nothing on failure.
std::optional<std::string> runChild(const std::string& self, const char* kind, int entries, int step) {
    const std::optional<ChildOutput> child = runChildProcess(
        {self, "--child", kind, "--entries", std::to_string(entries), "--step", std::to_string(step)});
    if (!child) return std::nullopt;
    if (!child->succeeded) {
        std::fprintf(stderr, "%s child with %d entries failed: %s\n", kind, entries, child->text.c_str());
        return std::nullopt;
    }
    return child->text;
}

struct Series {
    std::vector<double> openMs;
    std::vector<double> keystrokeMs;
    std::vector<double> scrollMedianMs;
    std::vector<double> scrollWorstMs;
    std::vector<double> idleMs;
};

bool measurePages(const std::string& self, int entries, int runs, int step, Series& series) {
    for (int run = 0; run < runs; ++run) {
        const std::optional<std::string> line = runChild(self, "page", entries, step);
        PageResult result;
        if (!line ||
            std::sscanf(line->c_str() + line->rfind("open_ms="),
                        "open_ms=%lf key_ms=%lf scroll_median_ms=%lf scroll_worst_ms=%lf idle_ms=%lf",
                        &result.openMs, &result.keystrokeMs, &result.scroll.medianMs, &result.scroll.worstMs,
                        &result.idleMs) != 5)
            return false;
        series.openMs.push_back(result.openMs);
        series.keystrokeMs.push_back(result.keystrokeMs);
        series.scrollMedianMs.push_back(result.scroll.medianMs);
        series.scrollWorstMs.push_back(result.scroll.worstMs);
        series.idleMs.push_back(result.idleMs);
    }
    return true;
}

bool measureLists(const std::string& self, int entries, int runs, int step, Series& series) {
    for (int run = 0; run < runs; ++run) {
        const std::optional<std::string> line = runChild(self, "list", entries, step);
        ScrollTimes scroll;
        double idleMs = 0;
        if (!line || std::sscanf(line->c_str() + line->rfind("scroll_median_ms="),
                                 "scroll_median_ms=%lf scroll_worst_ms=%lf idle_ms=%lf", &scroll.medianMs,
                                 &scroll.worstMs, &idleMs) != 3)
            return false;
        series.scrollMedianMs.push_back(scroll.medianMs);
        series.scrollWorstMs.push_back(scroll.worstMs);
        series.idleMs.push_back(idleMs);
    }
    return true;
}

void report(const char* what, double measured, double floor) {
    std::printf("%s: %.1f ms, floor %.1f ms, ratio %.2f (goal <= 1.50)\n", what, measured, floor,
                floor > 0 ? measured / floor : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    gEntries = intArgument(argc, argv, "--entries", 5000);
    const int step = intArgument(argc, argv, "--step", 2 * kRowHeight);
    if (gEntries < 10 || step < 1) return 2;
    if (const char* child = textArgument(argc, argv, "--child")) {
        if (std::strcmp(child, "page") == 0) return runPageChild(argc, argv, step);
        if (std::strcmp(child, "list") == 0) return runListChild(argc, argv, step);
        return 2;
    }
    const int runs = intArgument(argc, argv, "--runs", 5);
    if (runs < 1) return 2;
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    Series large;
    Series small;
    Series bare;
    if (!measurePages(self, gEntries, runs, step, large) || !measurePages(self, 10, runs, step, small) ||
        !measureLists(self, gEntries, runs, step, bare))
        return 1;
    std::printf("%d saved passwords, %d runs each, medians over runs:\n", gEntries, runs);
    report("click on the passwords row to the page's first frame", median(large.openMs),
           median(small.openMs));
    report("keystroke in the search to the filtered frame", median(large.keystrokeMs),
           median(small.keystrokeMs));
    report("scroll frame time, median", median(large.scrollMedianMs), median(bare.scrollMedianMs));
    report("scroll frame time, worst", median(large.scrollWorstMs), median(bare.scrollWorstMs));
    // Not a goal: what a frame of each window costs with nothing changed, for reading the above.
    std::printf("unchanged frame, median: settings window %.1f ms, bare list window %.1f ms\n",
                median(large.idleMs), median(bare.idleMs));
    return 0;
}
