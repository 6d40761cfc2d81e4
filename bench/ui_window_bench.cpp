// The settings window's first show against a bare Qt Quick window of the same size: the time from
// the request to show to the window's first frame on screen, each in a fresh process; and resident
// memory after the first show and after repeated close and reopen cycles. Every process keeps its
// caches under its own XDG_CACHE_HOME, and each kind of window fills its own with one unmeasured
// run. Three states of those caches:
//   cold       the QML disk cache empty (its files removed from a copy of the filled caches), every
//              other cache (Mesa's shaders, Qt's graphics pipelines, the effects' generated
//              shaders) as a previous run left it. The goal applies.
//   warm       every cache as a previous run left it. The goal applies.
//   first run  every cache empty, as on a machine where nothing has run yet: the settings window
//              then also compiles the shaders of its effects and graphics pipelines, which the bare
//              window, drawing nothing, does not have. Reported for information; no goal.
//
// Usage: ui_window_bench [--runs N] [--cycles N]   (needs an X server: run it under xvfb-run)
// The program runs itself as the measured processes (--child settings|bare).

#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/arguments.h"
#include "bench/child_process.h"
#include "bench/frame_counter.h"
#include "bench/median.h"
#include "ui/kurno_qt_api.h"

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 600;

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Catches the settings window when it is first shown, before its first frame is rendered.
class SettingsWindowCatcher : public QObject {
public:
    explicit SettingsWindowCatcher(FrameCounter& counter) : counter_(counter) {}
    QQuickWindow* window() const { return window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("settingsWindow")) {
            if (auto* quickWindow = qobject_cast<QQuickWindow*>(watched)) {
                window_ = quickWindow;
                counter_.watch(quickWindow);
            }
        }
        return false;
    }

private:
    FrameCounter& counter_;
    QQuickWindow* window_ = nullptr;
};

struct ChildResult {
    double firstFrameMs = 0;
    long residentAfterFirstShowKb = 0;
    long residentAfterCyclesKb = 0;
};

void printChildResult(const ChildResult& result) {
    std::printf("first_frame_ms=%.3f rss_first_kb=%ld rss_cycles_kb=%ld\n", result.firstFrameMs,
                result.residentAfterFirstShowKb, result.residentAfterCyclesKb);
    std::fflush(stdout);
}

// The first show to its first frame, resident memory then, close/reopen cycles each waiting for a
// frame, resident memory after them; prints the result and answers the child's exit status.
int measureWindow(FrameCounter& counter, int cycles, const std::function<void()>& show,
                  const std::function<bool()>& close, const char* what) {
    QElapsedTimer clock;
    clock.start();
    show();
    bool ok = counter.waitForFrameAfter(0);
    ChildResult result;
    result.firstFrameMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    result.residentAfterFirstShowKb = residentKb();
    for (int cycle = 0; ok && cycle < cycles; ++cycle) {
        ok = close();
        QCoreApplication::processEvents();
        const int seen = counter.frames();
        show();
        ok = ok && counter.waitForFrameAfter(seen);
    }
    result.residentAfterCyclesKb = residentKb();
    if (!ok) {
        std::fprintf(stderr, "%s put no frame on screen\n", what);
        return 1;
    }
    printChildResult(result);
    return 0;
}

void ignoreCommand(void*, const char*) {}

// The library as a browser drives it: set-up, application, engine; the measurement runs in its loop.
int runSettingsChild(int argc, char** argv, int cycles) {
    initResources();
    kurno::qt::SetArgcArgv(argc, argv);
    kurno::qt::SetChromeCommandCallback(nullptr, &ignoreCommand);
    kurno::qt::InitQtLib();
    kurno::qt::InitQmlEngine();
    FrameCounter counter;
    SettingsWindowCatcher catcher(counter);
    qApp->installEventFilter(&catcher);
    int status = 1;
    QTimer::singleShot(0, [&] {
        status = measureWindow(
            counter, cycles, [] { kurno::qt::Settings::ShowSettingsFor(0); },
            [&] {
                if (!catcher.window()) return false;
                catcher.window()->close();
                return true;
            },
            "the settings window");
        kurno::qt::DestructQtLib();
    });
    kurno::qt::RunQtEventLoop();
    return status;
}

int runBareChild(int argc, char** argv, int cycles) {
    QGuiApplication app(argc, argv);
    FrameCounter counter;
    int status = 1;
    QTimer::singleShot(0, [&] {
        QQuickWindow* window = nullptr;
        status = measureWindow(
            counter, cycles,
            [&] {
                if (!window) {
                    window = new QQuickWindow;
                    window->resize(kWidth, kHeight);
                    counter.watch(window);
                }
                window->show();
            },
            [&] {
                window->close();
                return true;
            },
            "the bare window");
        QCoreApplication::exit(0);
    });
    QGuiApplication::exec();
    return status;
}

// Runs this program as a measured child with its caches in cacheDir; nothing on failure.
std::optional<ChildResult> runChild(const std::string& self, const std::string& kind, int cycles,
                                    const std::filesystem::path& cacheDir) {
    const std::optional<ChildOutput> child =
        runChildProcess({self, "--child", kind, "--cycles", std::to_string(cycles)}, [&cacheDir] {
            // Every cache the processes use lives here: the library keeps its QML disk cache under
            // it (a value of QML_DISK_CACHE_PATH from outside would not reach the library), as does
            // Qt by default for the bare window.
            setenv("XDG_CACHE_HOME", cacheDir.c_str(), 1);
            unsetenv("QML_DISK_CACHE_PATH");
        });
    if (!child) return std::nullopt;
    const std::string& output = child->text;
    ChildResult result;
    const size_t line = output.rfind("first_frame_ms=");
    if (!child->succeeded || line == std::string::npos ||
        std::sscanf(output.c_str() + line, "first_frame_ms=%lf rss_first_kb=%ld rss_cycles_kb=%ld",
                    &result.firstFrameMs, &result.residentAfterFirstShowKb,
                    &result.residentAfterCyclesKb) != 3) {
        std::fprintf(stderr, "%s child failed: %s\n", kind.c_str(), output.c_str());
        return std::nullopt;
    }
    return result;
}

struct Series {
    std::vector<double> firstFrameMs;
    std::vector<double> residentFirstKb;
    std::vector<double> residentCyclesKb;

    void add(const ChildResult& result) {
        firstFrameMs.push_back(result.firstFrameMs);
        residentFirstKb.push_back(static_cast<double>(result.residentAfterFirstShowKb));
        residentCyclesKb.push_back(static_cast<double>(result.residentAfterCyclesKb));
    }
};

enum class CacheState { cold, warm, firstRun };

const char* stateName(CacheState state) {
    switch (state) {
        case CacheState::cold:
            return "cold";
        case CacheState::warm:
            return "warm";
        case CacheState::firstRun:
            return "first-run";
    }
    return "";
}

// QML's disk cache: compilation units Qt stores as <hash>.qmlc (QML) and <hash>.jsc (JavaScript).
bool isQmlCacheFile(const std::filesystem::path& file) {
    return file.extension() == ".qmlc" || file.extension() == ".jsc";
}

std::vector<std::filesystem::path> qmlCacheFiles(const std::filesystem::path& cacheDir) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(cacheDir, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file() && isQmlCacheFile(it->path())) files.push_back(it->path());
    }
    return files;
}

// A copy of the filled caches without the QML disk cache.
bool makeColdCache(const std::filesystem::path& warmCache, const std::filesystem::path& coldCache) {
    std::error_code error;
    std::filesystem::copy(warmCache, coldCache, std::filesystem::copy_options::recursive, error);
    if (error) return false;
    for (const std::filesystem::path& file : qmlCacheFiles(coldCache)) {
        std::filesystem::remove(file, error);
        if (error) return false;
    }
    return true;
}

// Runs of one kind with one cache state. The warm cache is filled by one unmeasured run the first
// time a state needs it; warm runs share it, cold runs each start from a copy of it.
std::optional<Series> measure(const std::string& self, const std::string& kind, CacheState state, int runs,
                              int cycles, const std::filesystem::path& root) {
    Series series;
    const std::filesystem::path warmCache = root / (kind + "-warm");
    if (state != CacheState::firstRun && !std::filesystem::exists(warmCache)) {
        if (!runChild(self, kind, 0, warmCache)) return std::nullopt;
        std::printf("%s: %zu QML disk cache files after the filling run\n", kind.c_str(),
                    qmlCacheFiles(warmCache).size());
    }
    for (int run = 0; run < runs; ++run) {
        std::filesystem::path cache = warmCache;
        if (state != CacheState::warm) {
            cache = root / (kind + "-" + stateName(state) + "-" + std::to_string(run));
            if (state == CacheState::cold && !makeColdCache(warmCache, cache)) return std::nullopt;
        }
        const std::optional<ChildResult> result = runChild(self, kind, cycles, cache);
        if (!result) return std::nullopt;
        series.add(*result);
    }
    return series;
}

void report(CacheState cacheState, const Series& settings, const Series& bare, int cycles) {
    const char* state = stateName(cacheState);
    const char* goal = cacheState == CacheState::firstRun ? "no goal" : "goal <= 1.20";
    const double settingsMedian = median(settings.firstFrameMs);
    const double bareMedian = median(bare.firstFrameMs);
    const double settingsWorst =
        *std::max_element(settings.firstFrameMs.begin(), settings.firstFrameMs.end());
    const double bareWorst = *std::max_element(bare.firstFrameMs.begin(), bare.firstFrameMs.end());
    std::printf(
        "%s first frame: settings median %.1f ms worst %.1f ms; bare median %.1f ms worst %.1f ms; "
        "ratio median %.2f worst %.2f (%s)\n",
        state, settingsMedian, settingsWorst, bareMedian, bareWorst, settingsMedian / bareMedian,
        settingsWorst / bareWorst, goal);
    std::printf(
        "%s resident memory (median): settings %.1f MiB after first show, %.1f MiB after %d "
        "close/reopen cycles; bare %.1f MiB, %.1f MiB\n",
        state, median(settings.residentFirstKb) / 1024, median(settings.residentCyclesKb) / 1024, cycles,
        median(bare.residentFirstKb) / 1024, median(bare.residentCyclesKb) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
    const int cycles = intArgument(argc, argv, "--cycles", 100);
    if (const char* child = textArgument(argc, argv, "--child")) {
        if (std::strcmp(child, "settings") == 0) return runSettingsChild(argc, argv, cycles);
        if (std::strcmp(child, "bare") == 0) return runBareChild(argc, argv, cycles);
        return 2;
    }
    const int runs = intArgument(argc, argv, "--runs", 5);
    if (runs < 1) return 2;
    char rootTemplate[] = "/tmp/kurno-ui-bench-XXXXXX";
    if (!mkdtemp(rootTemplate)) return 1;
    const std::filesystem::path root(rootTemplate);
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    int status = 0;
    for (const CacheState state : {CacheState::cold, CacheState::warm, CacheState::firstRun}) {
        const std::optional<Series> settings = measure(self, "settings", state, runs, cycles, root);
        const std::optional<Series> bare = measure(self, "bare", state, runs, cycles, root);
        if (!settings || !bare) {
            status = 1;
            break;
        }
        report(state, *settings, *bare, cycles);
        std::fflush(stdout);
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return status;
}
