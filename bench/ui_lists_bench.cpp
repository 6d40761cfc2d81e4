// The settings pages that list one line per entry of the browser's (the spell-check words, the
// regional filter lists, the saved addresses and payment cards, the never-save list), each with
// thousands of entries against the same page with 50 in the same run, every measurement in a fresh
// process:
// - the reply that gives the page its entries to the first frame on screen after the page holds
//   them;
// - a jump of the page's scroller to its end to the first frame that shows the last entry's text;
// - from the top of the page, the scroll bar's thumb pressed, moved once to the middle of the bar and
//   released, as a user drags it, to the first frame that shows the entry it lands on, in wall time
//   and in the processor time of the whole process.
// Each child also counts the log lines of a layer the graphics driver could not make (a texture
// taller than it allows): a page with none draws every frame whole.
//
// Usage: ui_lists_bench [--entries N] [--runs N] [--page NAME]   (run it under xvfb-run)
// The program runs itself as the measured processes (--child NAME).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <atomic>
#include <cstdio>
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
#include "bench/thread_clock.h"
#include "bench/window_items.h"
#include "ui/kurno_qt_api.h"

namespace {

constexpr int kFloorEntries = 50;

// One list page: how the window reaches it, which request of the page the entries answer, where the
// page keeps them, and the text the last entry shows.
struct ListPage {
    const char* name;
    const char* menuEntry;
    std::vector<const char*> rows;  // clicked in turn from the section
    const char* pageName;           // the page shown on the stack when it is reached
    const char* listName;           // the list that holds the entries' rows
    const char* request;            // the host function whose answer holds the entries
    const char* holder;             // the object that keeps the entries, and its property path
    std::vector<const char*> listPath;
    // The arguments of the answer with n entries.
    QJsonArray (*answer)(int n);
    QString (*shownText)(int index);
};

QString padded(const char* prefix, int index) {
    return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(index, 5, 10, QLatin1Char('0'));
}

QString wordText(int index) {
    return padded("word", index);
}
QString filterText(int index) {
    return padded("Filter ", index);
}
QString addressText(int index) {
    return padded("Ann Example ", index);
}
QString cardText(int index) {
    return padded("Visa ", index);
}
QString siteText(int index) {
    return padded("site", index) + QStringLiteral(".example");
}

QJsonArray words(int n) {
    QJsonArray list;
    for (int i = 0; i < n; ++i)
        list.append(wordText(i));
    return QJsonArray{list};
}

// An object of filter names to states; the names sort in list order.
QJsonArray filters(int n) {
    QJsonObject list;
    for (int i = 0; i < n; ++i)
        list.insert(filterText(i), i % 2 == 0);
    return QJsonArray{list};
}

QJsonArray addresses(int n) {
    QJsonArray list;
    for (int i = 0; i < n; ++i) {
        list.append(QJsonObject{
            {"guid", QStringLiteral("a%1").arg(i)},
            {"fields", QJsonArray{QJsonObject{{"type", "ADDRESS_HOME_COUNTRY"}, {"value", "DE"}}}},
            {"metadata",
             QJsonObject{{"summaryLabel", addressText(i)}, {"summarySublabel", ", 1 Example Street"}}}});
    }
    return QJsonArray{list};
}

QJsonArray cards(int n) {
    QJsonArray list;
    for (int i = 0; i < n; ++i) {
        list.append(QJsonObject{{"guid", QStringLiteral("c%1").arg(i)},
                                {"name", "Ann"},
                                {"cardNumber", "4111"},
                                {"expirationMonth", "04"},
                                {"expirationYear", "2031"},
                                {"metadata", QJsonObject{{"summaryLabel", cardText(i)}}}});
    }
    return QJsonArray{list};
}

QJsonArray sites(int n) {
    QJsonArray list;
    for (int i = 0; i < n; ++i)
        list.append(QJsonObject{{"id", i}, {"urls", QJsonObject{{"shown", siteText(i)}}}});
    return QJsonArray{list};
}

const std::vector<ListPage>& listPages() {
    static const std::vector<ListPage> pages = {
        {"spellcheck",
         "languagesEntry",
         {"manageSpellCheckRow"},
         "spellCheckPage",
         "spellcheckWordList",
         "languageSettingsPrivate.getSpellcheckWords",
         "spellCheckPage",
         {"words"},
         &words,
         &wordText},
        {"regional-filters",
         "adBlockEntry",
         {"adBlockFilterListsRow", "regionalFiltersRow"},
         "regionalFiltersPage",
         "regionalFilterList",
         "getFiltersList",
         "regionalFiltersPage",
         {"api", "filtersList"},
         &filters,
         &filterText},
        {"addresses",
         "autofillEntry",
         {"addressesRow"},
         "addressPage",
         "addressRows",
         "autofillPrivate.getAddressList",
         "addressPage",
         {"addresses"},
         &addresses,
         &addressText},
        {"payment-cards",
         "autofillEntry",
         {"paymentsRow"},
         "paymentPage",
         "cardRows",
         "autofillPrivate.getCreditCardList",
         "paymentPage",
         {"cards"},
         &cards,
         &cardText},
        {"never-save",
         "autofillEntry",
         {"passwordsRow"},
         "passwordPage",
         "neverSaveRows",
         "passwordsPrivate.getPasswordExceptionList",
         "neverSaveList",
         {"exceptions"},
         &sites,
         &siteText},
    };
    return pages;
}

const ListPage* pageNamed(const char* name) {
    for (const ListPage& page : listPages())
        if (std::strcmp(page.name, name) == 0) return &page;
    return nullptr;
}

// The child's page, its entries, and the page's latest request for them, kept back until measured.
const ListPage* gPage = nullptr;
int gEntries = 0;
QJsonObject gHeldRequest;
std::atomic<int> gLayerFaults{0};

// The browser's side: keeps the page's request for its entries and leaves every other unanswered.
void keepListRequest(void*, const char* command) {
    const QJsonObject data = QJsonDocument::fromJson(QByteArray(command)).object().value("data").toObject();
    const QString name =
        data.value(data.value("type") == QLatin1String("webMessageCall") ? "message" : "func_name")
            .toString();
    if (name == QLatin1String(gPage->request)) gHeldRequest = data;
}

// The answer to the kept request, as the browser sends it for the request's kind.
std::string answerToHeldRequest() {
    const bool extension = gHeldRequest.value("type") == QLatin1String("extFunctionCall");
    const QJsonValue callbackId =
        extension ? gHeldRequest.value("callback_id") : gHeldRequest.value("args").toArray().at(0);
    const QJsonObject data{{"type", extension ? "extFunctionResponse" : "functionResponse"},
                           {"callback_id", callbackId},
                           {"success", true},
                           {"args", gPage->answer(gEntries)}};
    return QJsonDocument(QJsonObject{{"receiver", "settings"}, {"data", data}})
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

// Counts the layer failures among the library's log lines, and passes on warnings and worse.
void countLayerFaults(kurno::qt::LogLevel level, const char*, int, const char* message) {
    const std::string text(message ? message : "");
    if (level >= kurno::qt::QT_LOG_WARNING) std::fprintf(stderr, "%s\n", text.c_str());
    if (text.find("Framebuffer incomplete") != std::string::npos ||
        text.find("Failed to build texture render target") != std::string::npos)
        gLayerFaults.fetch_add(1);
}

QString currentPage(QQuickWindow* window) {
    QQuickItem* stack = findItem(window, "pageStack");
    auto* page = stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
    return page ? page->objectName() : QString();
}

// How many entries the page holds now.
int heldEntries(QQuickWindow* window) {
    QObject* object = findItem(window, gPage->holder);
    for (size_t i = 0; object && i + 1 < gPage->listPath.size(); ++i)
        object = object->property(gPage->listPath[i]).value<QObject*>();
    if (!object) return -1;
    return static_cast<int>(object->property(gPage->listPath.back()).toList().size());
}

// Whether a text item shows the text inside the scroller's view.
bool showsText(QQuickItem* item, const QString& text, const QRectF& view) {
    if (!item->isVisible()) return false;
    if (item->property("text").toString() == text && item->property("textFormat").isValid() &&
        view.intersects(item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))))
        return true;
    for (QQuickItem* child : item->childItems())
        if (showsText(child, text, view)) return true;
    return false;
}

struct PageResult {
    double showMs = 0;
    double scrollMs = 0;
    double dragMs = 0;
    double dragCpuMs = 0;
};

// The text of the entry whose row stands in the middle of the scroller's view.
QString entryInTheMiddle(QQuickWindow* window, QQuickItem* scroller) {
    QQuickItem* list = findItem(window, gPage->listName);
    const double rowHeight = list ? list->property("rowHeight").toDouble() : 0;
    if (rowHeight <= 0) return {};
    const double y = scroller->mapToItem(list, QPointF(0, scroller->height() / 2)).y();
    const int index = static_cast<int>(y / rowHeight);
    return index >= 0 && index < gEntries ? gPage->shownText(index) : QString();
}

// From the top of the page, drags the scroll bar's thumb to the middle of the bar in one move and
// waits until a frame shows the entry it landed on.
bool dragThumbToTheMiddle(QQuickWindow* window, QQuickItem* scroller, FrameCounter& counter,
                          PageResult& result) {
    scroller->setProperty("contentY", 0);
    if (!counter.waitForFrameAfter(counter.frames()) || !counter.waitForFrameAfter(counter.frames()))
        return false;
    QQuickItem* bar = findItem(window, "contentScrollBar");
    auto* thumb = bar ? bar->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!thumb || !bar->isVisible()) return false;
    const QPointF grip = thumb->mapToScene(QPointF(thumb->width() / 2, thumb->height() / 2));
    const QPointF middle = bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2));
    QElapsedTimer clock;
    // The whole process's: the rows are built on the main thread and drawn on the render thread.
    const double cpuBefore = processSeconds();
    clock.start();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, grip.toPoint());
    QTest::mouseMove(window, middle.toPoint());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, middle.toPoint());
    const QString landed = entryInTheMiddle(window, scroller);
    if (landed.isEmpty()) return false;
    const QRectF view = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
    for (int frames = 0; !showsText(window->contentItem(), landed, view); ++frames) {
        if (frames == 10 || !counter.waitForFrameAfter(counter.frames())) return false;
    }
    // The drag may have done its work, and drawn, before the entry was looked for: a frame asked
    // for now shows all of it.
    window->update();
    if (!counter.waitForFrameAfter(counter.frames())) return false;
    result.dragMs = elapsedMs(clock);
    result.dragCpuMs = (processSeconds() - cpuBefore) * 1e3;
    return true;
}

bool openPage(QQuickWindow* window) {
    QQuickItem* entry = findItem(window, gPage->menuEntry);
    if (!entry) return false;
    entry->setProperty("checked", true);
    for (const char* name : gPage->rows) {
        QQuickItem* row = nullptr;
        if (!waitUntil([&] { return (row = findItem(window, name)) != nullptr && row->isVisible(); }))
            return false;
        QMetaObject::invokeMethod(row, "clicked");
    }
    return waitUntil([&] {
        return currentPage(window) == QLatin1String(gPage->pageName) && !gHeldRequest.isEmpty() &&
               heldEntries(window) == 0;
    });
}

std::optional<PageResult> measurePage() {
    QQuickWindow* window = shownSettingsWindow();
    if (!window) return std::nullopt;
    FrameCounter counter;
    counter.watch(window);
    if (!openPage(window) || !counter.waitForFrameAfter(counter.frames())) return std::nullopt;

    // The answer is made before the clock starts: a browser has its list at hand.
    const std::string answer = answerToHeldRequest();
    PageResult result;
    QElapsedTimer clock;
    clock.start();
    kurno::qt::ExecQtCommand(answer.c_str());
    if (!waitUntil([&] { return heldEntries(window) == gEntries; })) return std::nullopt;
    if (!counter.waitForFrameAfter(counter.frames())) return std::nullopt;
    result.showMs = elapsedMs(clock);

    QQuickItem* scroller = findItem(window, "settingsContent");
    if (!scroller) return std::nullopt;
    const QString last = gPage->shownText(gEntries - 1);
    clock.restart();
    scroller->setProperty("contentY", scroller->property("contentHeight").toDouble() - scroller->height());
    const QRectF view = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
    for (int frames = 0; !showsText(window->contentItem(), last, view); ++frames) {
        if (frames == 10 || !counter.waitForFrameAfter(counter.frames())) return std::nullopt;
    }
    if (!counter.waitForFrameAfter(counter.frames())) return std::nullopt;
    result.scrollMs = elapsedMs(clock);
    if (!dragThumbToTheMiddle(window, scroller, counter, result)) return std::nullopt;
    return result;
}

int runPageChild(int argc, char** argv) {
    initResources();
    kurno::qt::SetArgcArgv(argc, argv);
    kurno::qt::SetLogCallback(&countLayerFaults);
    // The library drops commands sent to a null handler.
    static int browser = 0;
    kurno::qt::SetChromeCommandCallback(&browser, &keepListRequest);
    kurno::qt::InitQtLib();
    kurno::qt::InitQmlEngine();
    int status = 1;
    QTimer::singleShot(0, [&] {
        if (const std::optional<PageResult> result = measurePage()) {
            std::printf("show_ms=%.3f scroll_ms=%.3f drag_ms=%.3f drag_cpu_ms=%.3f layer_faults=%d\n",
                        result->showMs, result->scrollMs, result->dragMs, result->dragCpuMs,
                        gLayerFaults.load());
            std::fflush(stdout);
            status = 0;
        } else {
            std::fprintf(stderr, "the %s page did not show its entries\n", gPage->name);
        }
        kurno::qt::DestructQtLib();
    });
    kurno::qt::RunQtEventLoop();
    return status;
}

struct Series {
    std::vector<double> showMs;
    std::vector<double> scrollMs;
    std::vector<double> dragMs;
    std::vector<double> dragCpuMs;
    int layerFaults = 0;
};

bool measureRuns(const std::string& self, const ListPage& page, int entries, int runs, Series& series) {
    for (int run = 0; run < runs; ++run) {
        const std::optional<ChildOutput> child =
            runChildProcess({self, "--child", page.name, "--entries", std::to_string(entries)});
        double showMs = 0;
        double scrollMs = 0;
        double dragMs = 0;
        double dragCpuMs = 0;
        int faults = 0;
        const size_t line = child ? child->text.rfind("show_ms=") : std::string::npos;
        if (!child || !child->succeeded || line == std::string::npos ||
            std::sscanf(child->text.c_str() + line,
                        "show_ms=%lf scroll_ms=%lf drag_ms=%lf drag_cpu_ms=%lf layer_faults=%d", &showMs,
                        &scrollMs, &dragMs, &dragCpuMs, &faults) != 5) {
            std::fprintf(stderr, "%s with %d entries failed\n", page.name, entries);
            return false;
        }
        series.showMs.push_back(showMs);
        series.scrollMs.push_back(scrollMs);
        series.dragMs.push_back(dragMs);
        series.dragCpuMs.push_back(dragCpuMs);
        series.layerFaults += faults;
    }
    return true;
}

void report(const char* what, double measured, double floor) {
    std::printf("  %s: %.1f ms, floor %.1f ms, ratio %.2f (goal <= 3.00)\n", what, measured, floor,
                floor > 0 ? measured / floor : 0.0);
}

bool reportPage(const std::string& self, const ListPage& page, int runs) {
    Series large;
    Series small;
    if (!measureRuns(self, page, gEntries, runs, large) ||
        !measureRuns(self, page, kFloorEntries, runs, small))
        return false;
    std::printf("%s: %d entries against %d, %d runs each, medians over runs:\n", page.name, gEntries,
                kFloorEntries, runs);
    report("answer with the entries to the painted page", median(large.showMs), median(small.showMs));
    report("jump to the end to the last entry shown", median(large.scrollMs), median(small.scrollMs));
    report("scroll bar dragged to the middle to the entry shown", median(large.dragMs), median(small.dragMs));
    report("the same drag in processor time", median(large.dragCpuMs), median(small.dragCpuMs));
    std::printf("  layer faults logged: %d with %d entries, %d with %d (goal 0)\n", large.layerFaults,
                gEntries, small.layerFaults, kFloorEntries);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    gEntries = intArgument(argc, argv, "--entries", 5000);
    if (gEntries < kFloorEntries) return 2;
    if (const char* child = textArgument(argc, argv, "--child")) {
        gPage = pageNamed(child);
        return gPage ? runPageChild(argc, argv) : 2;
    }
    const int runs = intArgument(argc, argv, "--runs", 3);
    const char* only = textArgument(argc, argv, "--page");
    if (runs < 1 || (only && !pageNamed(only))) return 2;
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    for (const ListPage& page : listPages()) {
        if (only && std::strcmp(only, page.name) != 0) continue;
        if (!reportPage(self, page, runs)) return 1;
    }
    return 0;
}
