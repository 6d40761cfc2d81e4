#include "ui/tests/long_list_check.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "ui/tests/test_host.h"
#include "ui/tests/ui_probe.h"
#include "ui/tests/x11_window_probe.h"
#include "ui/tests/xdotool.h"

namespace kurno::qt::testing {

namespace {

using nlohmann::json;

// Far more rows than the window shows at its largest, far fewer than the long lists' entries.
constexpr int kMostRowsBuilt = 100;
constexpr double kLeastRowHeight = 40;
// Farther than the rows built beyond the view at first reach, either way.
constexpr int kKeyStrokes = 40;

// Counts the frames the settings window puts on screen while it lives.
class FrameCount {
public:
    FrameCount() {
        UiProbe::onGui([this] {
            window_ = UiProbe::settingsWindow();
            connection_ = QObject::connect(
                window_, &QQuickWindow::frameSwapped, window_, [this] { frames_.fetch_add(1); },
                Qt::DirectConnection);
        });
    }
    ~FrameCount() {
        UiProbe::onGui([this] { QObject::disconnect(connection_); });
    }
    FrameCount(const FrameCount&) = delete;
    FrameCount& operator=(const FrameCount&) = delete;

    // Two frames asked for after the call: the second began only after the first was on screen,
    // so it shows all that the window held when the call was made.
    bool drawnSinceNow() { return nextFrame() && nextFrame(); }

private:
    bool nextFrame() {
        const int seen = frames_.load();
        UiProbe::onGui([this] { window_->update(); });
        return UiProbe::waitUntil([&] { return frames_.load() > seen; });
    }

    QQuickWindow* window_ = nullptr;
    QMetaObject::Connection connection_;
    std::atomic<int> frames_{0};
};

QQuickItem* listOf(const LongListPage& page) {
    return qobject_cast<QQuickItem*>(UiProbe::find(QString::fromLatin1(page.list)));
}

// The most rows the list's view held at once while this lived, counted as each row comes or goes:
// rows built and taken down again within one jump count too.
class RowPeak {
public:
    explicit RowPeak(const LongListPage& page) {
        UiProbe::onGui([&] {
            QQuickItem* list = listOf(page);
            const QList<QQuickItem*> children = list ? list->childItems() : QList<QQuickItem*>();
            const auto view = std::find_if(children.begin(), children.end(), [](const QQuickItem* child) {
                return child->inherits("QQuickListView");
            });
            rows_ = view != children.end() ? (*view)->property("contentItem").value<QQuickItem*>() : nullptr;
            if (!rows_) return;
            most_ = static_cast<int>(rows_->childItems().size());
            connection_ = QObject::connect(
                rows_, &QQuickItem::childrenChanged, rows_,
                [this] { most_ = std::max(most_.load(), static_cast<int>(rows_->childItems().size())); },
                Qt::DirectConnection);
        });
    }
    ~RowPeak() {
        UiProbe::onGui([this] { QObject::disconnect(connection_); });
    }
    RowPeak(const RowPeak&) = delete;
    RowPeak& operator=(const RowPeak&) = delete;

    bool watching() const { return rows_ != nullptr; }
    int most() const { return most_.load(); }

private:
    QQuickItem* rows_ = nullptr;
    QMetaObject::Connection connection_;
    std::atomic<int> most_{0};
};

std::string currentPage() {
    std::string name;
    UiProbe::onGui([&] {
        QObject* stack = UiProbe::find(QStringLiteral("pageStack"));
        auto* item = stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
        if (item) name = item->objectName().toStdString();
    });
    return name;
}

QQuickItem* scroller() {
    return qobject_cast<QQuickItem*>(UiProbe::find(QStringLiteral("settingsContent")));
}

// A visible text item that shows exactly the text inside the scroller's view, under the item.
QQuickItem* textShownIn(QQuickItem* item, const QString& text, const QRectF& view) {
    if (!item->isVisible()) return nullptr;
    if (item->property("textFormat").isValid() && item->property("text").toString() == text &&
        view.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* hit = textShownIn(child, text, view)) return hit;
    return nullptr;
}

QQuickItem* shownEntry(int index) {
    QQuickItem* view = scroller();
    QQuickWindow* window = UiProbe::settingsWindow();
    if (!view || !window) return nullptr;
    return textShownIn(window->contentItem(), QString::fromStdString(entryText(index)),
                       view->mapRectToScene(QRectF(0, 0, view->width(), view->height())));
}

// How many text items under the item hold the marker: one for each row built.
int textsHolding(QQuickItem* item, const QString& marker) {
    int found = item->property("textFormat").isValid() && item->property("text").toString().contains(marker);
    for (QQuickItem* child : item->childItems())
        found += textsHolding(child, marker);
    return found;
}

QQuickItem* namedLike(QQuickItem* item, const QString& start) {
    if (item->objectName().startsWith(start)) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* hit = namedLike(child, start)) return hit;
    return nullptr;
}

// The control of the row that holds the text: the nearest one around it.
QQuickItem* controlBeside(QQuickItem* text, const QString& start) {
    for (QQuickItem* around = text; around; around = around->parentItem())
        if (QQuickItem* hit = namedLike(around, start)) return hit;
    return nullptr;
}

bool isLayerFailure(const LogLine& line) {
    return line.message.find("Framebuffer incomplete") != std::string::npos ||
           line.message.find("Failed to build texture render target") != std::string::npos;
}

void askAgain(const LongListPage& page) {
    UiProbe::onGui([&] {
        QObject* shown = UiProbe::find(QString::fromLatin1(page.page));
        QObject* api = shown ? shown->property("api").value<QObject*>() : nullptr;
        ASSERT_NE(api, nullptr) << page.page << " has no API";
        EXPECT_TRUE(QMetaObject::invokeMethod(api, page.askAgain)) << page.askAgain;
    });
}

bool sentFor(const LongListPage& page, const json& key) {
    return host().waitForCommands([&](const std::vector<std::string>& sent) {
        return std::any_of(sent.begin(), sent.end(), [&](const std::string& text) {
            const json data = json::parse(text).value("data", json::object());
            const json args = data.value("args", json::array());
            return data.value("func_name", "") == page.sent && args.is_array() &&
                   static_cast<int>(args.size()) > page.argument && args[page.argument] == key;
        });
    });
}

// Every action of the page sent since the records were last cleared was for the entry.
bool sentOnlyFor(const LongListPage& page, const json& key) {
    const std::vector<std::string> sent = host().commands();
    return std::all_of(sent.begin(), sent.end(), [&](const std::string& text) {
        const json data = json::parse(text).value("data", json::object());
        const json args = data.value("args", json::array());
        return data.value("func_name", "") != page.sent ||
               (args.is_array() && static_cast<int>(args.size()) > page.argument &&
                args[page.argument] == key);
    });
}

// Brings the sections back with the menu entry, reads the log from the first frame without the
// page a test before left open, and opens the page with that many entries.
void openWithEntries(const LongListPage& page, int entries, FrameCount& frames) {
    host().configure([&](HostFixtures& fixtures) { fixtures.setReply(page.request, page.answer(entries)); });
    ASSERT_TRUE(UiProbe::click(QString::fromLatin1(page.clicks.front())));
    ASSERT_TRUE(UiProbe::waitUntil([] { return currentPage() == "sections"; }));
    ASSERT_TRUE(frames.drawnSinceNow());
    host().clearRecords();
    for (size_t i = 1; i < page.clicks.size(); ++i)
        ASSERT_TRUE(UiProbe::click(QString::fromLatin1(page.clicks[i]))) << page.clicks[i];
    ASSERT_TRUE(UiProbe::waitUntil([&] { return currentPage() == page.page; }));
    if (page.askAgain) askAgain(page);
    // Every line is at least this high: the page has laid out all entries once it is that high.
    ASSERT_TRUE(UiProbe::waitUntil([&] {
        return scroller()->property("contentHeight").toDouble() >= entries * kLeastRowHeight;
    })) << "the page did not lay out its entries";
    ASSERT_TRUE(frames.drawnSinceNow());
}

// Scrolls the page at once so that the entry's row stands that far below the top of the view, and
// waits until the view shows the entry.
void jumpToEntry(const LongListPage& page, int index, double belowTop) {
    UiProbe::onGui([&] {
        QQuickItem* view = scroller();
        QQuickItem* list = listOf(page);
        auto* content = view->property("contentItem").value<QQuickItem*>();
        const double rowTop =
            list->mapToItem(content, QPointF(0, index * list->property("rowHeight").toDouble())).y();
        const double most = view->property("contentHeight").toDouble() - view->height();
        view->setProperty("contentY", std::clamp(rowTop - belowTop, 0.0, most));
    });
    ASSERT_TRUE(UiProbe::waitUntil([&] { return shownEntry(index) != nullptr; }))
        << "entry " << index << " is not shown after a jump to it";
}

void scrollToEndShowing(int last) {
    UiProbe::onGui([] {
        QQuickItem* view = scroller();
        view->setProperty("contentY", view->property("contentHeight").toDouble() - view->height());
    });
    ASSERT_TRUE(UiProbe::waitUntil([&] { return shownEntry(last) != nullptr; }))
        << "the last entry is not shown at the end of the page";
}

// Opens the page with that many entries and scrolls it to its end, the last entry shown.
void openAtTheLastEntry(const LongListPage& page, int entries, FrameCount& frames) {
    openWithEntries(page, entries, frames);
    if (::testing::Test::HasFatalFailure()) return;
    scrollToEndShowing(entries - 1);
}

// The entry whose row holds the keyboard focus, and whether that control stands in the view.
struct FocusedRow {
    int entry = -1;
    bool shown = false;
};

QQuickItem* textHolding(QQuickItem* item, const QString& marker) {
    if (item->property("textFormat").isValid() && item->property("text").toString().contains(marker))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* hit = textHolding(child, marker)) return hit;
    return nullptr;
}

// Whether the item stands inside the page's view, or outside the page, as the menu and the header.
bool standsInThePagesView(QQuickItem* item) {
    QQuickItem* view = scroller();
    if (!view->isAncestorOf(item)) return true;
    return view->mapRectToScene(QRectF(0, 0, view->width(), view->height()))
        .contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
}

FocusedRow focusedRow(const LongListPage& page) {
    FocusedRow row;
    QQuickItem* focused = UiProbe::settingsWindow()->activeFocusItem();
    if (!focused || !focused->objectName().startsWith(QString::fromLatin1(page.control))) return row;
    const QString marker = QString::fromLatin1(kEntryMarker);
    for (QQuickItem* around = focused; around && row.entry < 0; around = around->parentItem()) {
        if (QQuickItem* text = textHolding(around, marker))
            row.entry = text->property("text").toString().mid(marker.size()).toInt();
    }
    row.shown = standsInThePagesView(focused);
    return row;
}

// Presses the key and waits until the focus reaches the entry's row (the list may move it there a
// turn of the event loop after the key); the row the focus is in then.
FocusedRow afterKey(const LongListPage& page, Qt::Key key, Qt::KeyboardModifiers modifiers, int entry) {
    UiProbe::onGui([&] { QTest::keyClick(UiProbe::settingsWindow(), key, modifiers); });
    FocusedRow row;
    UiProbe::waitUntil([&] {
        row = focusedRow(page);
        return row.entry == entry;
    });
    return row;
}

// The entry whose control holds the keys as the page scrolls away: near the top of the list.
constexpr int kHeldEntry = 3;

// Drags the scroll bar's thumb through the X server, in one move, to the middle of the bar or to a
// point of the screen; where the thumb's centre was, or nothing when no thumb shows.
std::optional<QPoint> dragThumb(std::optional<QPoint> to = std::nullopt) {
    std::optional<QPoint> grip;
    UiProbe::onGui([&] {
        auto* bar = qobject_cast<QQuickItem*>(UiProbe::find(QStringLiteral("contentScrollBar")));
        auto* thumb = bar ? bar->property("contentItem").value<QQuickItem*>() : nullptr;
        if (!thumb || !bar->isVisible()) return;
        grip = thumb->mapToGlobal(QPointF(thumb->width() / 2, thumb->height() / 2)).toPoint();
        if (!to) to = bar->mapToGlobal(QPointF(bar->width() / 2, bar->height() / 2)).toPoint();
    });
    if (!grip || !runXdotool("mousemove " + xdotoolPoint(*grip) + " mousedown 1 mousemove " +
                             xdotoolPoint(*to) + " mouseup 1"))
        return std::nullopt;
    return grip;
}

// Waits until the page stands still over a few looks in a row: the wheel's notches arrive one
// after another.
bool pageStandsStill() {
    double last = -1;
    int stillLooks = 0;
    return UiProbe::waitUntil([&] {
        QQuickItem* view = scroller();
        const double now = view->property("contentY").toDouble();
        stillLooks = now == last && !view->property("moving").toBool() ? stillLooks + 1 : 0;
        last = now;
        return stillLooks == 8;
    });
}

bool rowBuilt(int index) {
    bool built = false;
    UiProbe::onGui([&] {
        built =
            textHolding(UiProbe::settingsWindow()->contentItem(), QString::fromStdString(entryText(index)));
    });
    return built;
}

// Tab presses that take the keys on from the entry first given them, before the page scrolls away.
constexpr int kTabsOn = 5;

// The keyboard focus goes to another top-level X window and comes back to the settings window, as
// a window manager moves it when the user switches windows; each move waited for until Qt has seen
// it.
void switchToAnotherWindowAndBack() {
    X11WindowProbe x11;
    ASSERT_TRUE(x11.connected());
    unsigned long settings = 0;
    UiProbe::onGui([&] { settings = static_cast<unsigned long>(UiProbe::settingsWindow()->winId()); });
    const unsigned long other = x11.createWindow(0, 0, 120, 120);
    const bool left = runXdotool("windowfocus --sync " + std::to_string(other)) &&
                      UiProbe::waitUntil([] { return QGuiApplication::focusWindow() == nullptr; });
    const bool back = runXdotool("windowfocus --sync " + std::to_string(settings)) && UiProbe::waitUntil([] {
                          return QGuiApplication::focusWindow() == UiProbe::settingsWindow();
                      });
    x11.destroyWindow(other);
    ASSERT_TRUE(left) << "the keyboard focus did not leave the settings window";
    ASSERT_TRUE(back) << "the keyboard focus did not come back to the settings window";
}

// Presses the key through the X server and waits until the keys are on the entry's control, shown;
// where they are then.
FocusedRow afterXKey(const LongListPage& page, const char* key, int entry) {
    FocusedRow row;
    if (!runXdotool(std::string("key ") + key)) return row;
    UiProbe::waitUntil([&] {
        row = focusedRow(page);
        return row.entry == entry && row.shown;
    });
    return row;
}

std::string keysWere(const FocusedRow& row) {
    return row.entry < 0 ? std::string("on no row's control")
                         : "on entry " + std::to_string(row.entry) +
                               (row.shown ? "'s control, shown" : "'s control, not shown");
}

// The item that holds the keys, by its object name or its type.
std::string keysHolder() {
    std::string holder = "nothing";
    UiProbe::onGui([&] {
        if (QQuickItem* focused = UiProbe::settingsWindow()->activeFocusItem())
            holder = focused->objectName().isEmpty() ? focused->metaObject()->className()
                                                     : focused->objectName().toStdString();
    });
    return holder;
}

// The keys are on a control past the rows (on the page, in its view, or outside the page).
bool keysOnAControlOutsideTheRows(const LongListPage& page) {
    QQuickItem* focused = UiProbe::settingsWindow()->activeFocusItem();
    QQuickItem* list = listOf(page);
    return focused && focused != list && !(list && list->isAncestorOf(focused)) &&
           standsInThePagesView(focused);
}

// The keys left the rows: held by the list itself, or by a control past them.
bool keysOutOfTheRows(const LongListPage& page) {
    QQuickItem* focused = UiProbe::settingsWindow()->activeFocusItem();
    QQuickItem* list = listOf(page);
    return focused && (focused == list || keysOnAControlOutsideTheRows(page));
}

// The host's arguments for the list of that many entries without the one at `index`, or with its
// first `kept` only.
nlohmann::json withoutEntry(const LongListPage& page, int entries, int index) {
    nlohmann::json args = page.answer(entries);
    args[0].erase(static_cast<size_t>(index));
    return args;
}

nlohmann::json firstEntries(const LongListPage& page, int entries, int kept) {
    nlohmann::json args = page.answer(entries);
    args[0].erase(args[0].begin() + kept, args[0].end());
    return args;
}

int listCount(const LongListPage& page) {
    int count = -1;
    UiProbe::onGui([&] {
        if (QQuickItem* list = listOf(page)) count = list->property("count").toInt();
    });
    return count;
}

// Changes the list as given, and waits until the list holds as many entries as the change leaves.
void changeList(const ListChangeCase& tested) {
    const LongListPage& page = *tested.page;
    int left = tested.entries;
    switch (tested.change) {
        case ListChange::kNone:
            return;
        case ListChange::kSpaceUnanswered:
            ASSERT_TRUE(runXdotool("key space"));
            ASSERT_TRUE(sentFor(page, page.entryKey(tested.held)))
                << page.sent << " for entry " << tested.held;
            return;
        case ListChange::kSpaceAnswered:
            host().configure([&](HostFixtures& fixtures) {
                fixtures.setReply(page.sent, nlohmann::json::array());
                fixtures.setReply(page.request, withoutEntry(page, tested.entries, tested.held));
            });
            ASSERT_TRUE(runXdotool("key space"));
            left = tested.entries - 1;
            break;
        case ListChange::kEventWithoutIt:
            host().pushEvent(tested.event, withoutEntry(page, tested.entries, tested.held));
            left = tested.entries - 1;
            break;
        case ListChange::kEventFirstTen:
            left = 10;
            host().pushEvent(tested.event, firstEntries(page, tested.entries, left));
            break;
    }
    ASSERT_TRUE(UiProbe::waitUntil([&] { return listCount(page) == left; }))
        << "the list holds " << listCount(page) << " entries instead of " << left;
}

// The list shown with `entries` entries and the keys on the control of `held`'s row, as a click on
// it would give them, without acting.
void focusEntrysControl(const LongListPage& page, int entries, int held) {
    // xdotool's keys go to the window that holds the X server's keyboard focus.
    ASSERT_TRUE(
        UiProbe::waitUntil([] { return QGuiApplication::focusWindow() == UiProbe::settingsWindow(); }));
    FrameCount frames;
    openWithEntries(page, entries, frames);
    if (::testing::Test::HasFatalFailure()) return;
    jumpToEntry(page, held, 2 * kLeastRowHeight);
    if (::testing::Test::HasFatalFailure()) return;
    UiProbe::onGui([&] {
        QQuickItem* control = controlBeside(shownEntry(held), QString::fromLatin1(page.control));
        ASSERT_NE(control, nullptr) << page.control;
        control->forceActiveFocus(Qt::MouseFocusReason);
    });
    ASSERT_EQ(focusedRow(page).entry, held);
}

}  // namespace

std::string entryText(int index) {
    char number[16];
    std::snprintf(number, sizeof number, "%05d", index);
    return kEntryMarker + std::string(number);
}

std::string keysPlaceCaseName(const ::testing::TestParamInfo<KeysPlaceCase>& tested) {
    const auto& [page, scroll, forward] = tested.param;
    const char* how = scroll == ScrollAway::kNone        ? "NotScrolled"
                      : scroll == ScrollAway::kWheel     ? "ByWheel"
                      : scroll == ScrollAway::kScrollBar ? "ByScrollBar"
                                                         : "ByScrollBarAwayAndBack";
    return std::string(page->name) + how + (forward ? "Tab" : "ShiftTab");
}

std::vector<KeysPlaceCase> keysPlaceCases(const LongListPage* page) {
    std::vector<KeysPlaceCase> cases;
    for (const ScrollAway scroll : {ScrollAway::kNone, ScrollAway::kWheel, ScrollAway::kScrollBar}) {
        cases.emplace_back(page, scroll, true);
        cases.emplace_back(page, scroll, false);
    }
    cases.emplace_back(page, ScrollAway::kScrollBarAndBack, true);
    return cases;
}

std::string windowSwitchCaseName(const ::testing::TestParamInfo<WindowSwitchCase>& tested) {
    const auto& [page, scrolledAway, switched, then] = tested.param;
    const char* keys = then == KeysThen::kTab        ? "Tab"
                       : then == KeysThen::kShiftTab ? "ShiftTab"
                       : scrolledAway                ? "WheelBack"
                                                     : "NoKey";
    return std::string(page->name) + (scrolledAway ? "ScrolledAway" : "InView") +
           (switched ? "WindowSwitched" : "NotSwitched") + keys;
}

std::vector<WindowSwitchCase> windowSwitchCases(const LongListPage* page) {
    std::vector<WindowSwitchCase> cases;
    const std::pair<bool, bool> ways[] = {{true, true}, {true, false}, {false, true}};
    for (const auto& [scrolledAway, switched] : ways) {
        for (const KeysThen then : {KeysThen::kTab, KeysThen::kShiftTab, KeysThen::kBackToTheRow})
            cases.emplace_back(page, scrolledAway, switched, then);
    }
    return cases;
}

std::string longListCaseName(const ::testing::TestParamInfo<LongListCase>& tested) {
    return std::string(std::get<0>(tested.param)->name) + "With" + std::to_string(std::get<1>(tested.param)) +
           "Entries";
}

void expectLongListShownWhole(const LongListPage& page, int entries) {
    FrameCount frames;
    openWithEntries(page, entries, frames);
    if (::testing::Test::HasFatalFailure()) return;
    const RowPeak rows(page);
    ASSERT_TRUE(rows.watching()) << page.list;
    jumpToEntry(page, entries / 2, 0);
    if (::testing::Test::HasFatalFailure()) return;
    const int last = entries - 1;
    scrollToEndShowing(last);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(frames.drawnSinceNow());
    EXPECT_LE(rows.most(), kMostRowsBuilt) << "rows standing at once in the list as it jumped to its middle "
                                           << "and to its end, with " << entries << " entries";

    for (const LogLine& line : host().logs())
        EXPECT_FALSE(isLayerFailure(line)) << line.message;
    int built = 0;
    UiProbe::onGui([&] {
        built = textsHolding(UiProbe::settingsWindow()->contentItem(), QString::fromLatin1(kEntryMarker));
    });
    EXPECT_LE(built, kMostRowsBuilt) << "rows built for " << entries << " entries";

    UiProbe::onGui([&] {
        QQuickItem* control = controlBeside(shownEntry(last), QString::fromLatin1(page.control));
        ASSERT_NE(control, nullptr) << page.control;
        const QPointF centre = control->mapToScene(QPointF(control->width() / 2, control->height() / 2));
        QTest::mouseClick(UiProbe::settingsWindow(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    });
    if (page.menuItem) {
        ASSERT_TRUE(UiProbe::click(QString::fromLatin1(page.menuItem))) << page.menuItem;
    }
    EXPECT_TRUE(sentFor(page, page.entryKey(last))) << page.sent << " for the last entry";
}

void expectKeysWalkLongList(const LongListPage& page, int entries) {
    FrameCount frames;
    openAtTheLastEntry(page, entries, frames);
    if (::testing::Test::HasFatalFailure()) return;
    const int last = entries - 1;
    UiProbe::onGui([&] {
        QQuickItem* control = controlBeside(shownEntry(last), QString::fromLatin1(page.control));
        ASSERT_NE(control, nullptr) << page.control;
        control->forceActiveFocus(Qt::BacktabFocusReason);
    });
    const int steps = std::min(kKeyStrokes, last);
    for (int step = 1; step <= steps; ++step) {
        const FocusedRow row = afterKey(page, Qt::Key_Backtab, Qt::ShiftModifier, last - step);
        ASSERT_EQ(row.entry, last - step) << "after " << step << " presses of Shift+Tab";
        ASSERT_TRUE(row.shown) << "entry " << row.entry << " has the focus out of the view";
    }
    for (int step = 1; step <= steps; ++step) {
        const FocusedRow row = afterKey(page, Qt::Key_Tab, Qt::NoModifier, last - steps + step);
        ASSERT_EQ(row.entry, last - steps + step) << "after " << step << " presses of Tab";
        ASSERT_TRUE(row.shown) << "entry " << row.entry << " has the focus out of the view";
    }
    UiProbe::onGui([] { QTest::keyClick(UiProbe::settingsWindow(), Qt::Key_Tab); });
    std::string reached;
    EXPECT_TRUE(UiProbe::waitUntil([&] {
        QQuickItem* focused = UiProbe::settingsWindow()->activeFocusItem();
        reached = focused ? focused->objectName().toStdString() : std::string();
        return focused && !focused->objectName().startsWith(QString::fromLatin1(page.control)) &&
               standsInThePagesView(focused);
    })) << "Tab on the last entry keeps the focus in the rows, or takes it out of the page's view: "
        << (reached.empty() ? "an item without a name" : reached);
}

void expectKeysGoOnFromTheirEntry(const LongListPage& page, int entries, ScrollAway scroll, bool forward) {
    focusEntrysControl(page, entries, kHeldEntry);
    if (::testing::Test::HasFatalFailure()) return;

    const std::optional<QPoint> pointer = screenCentre("settingsContent");
    ASSERT_TRUE(pointer.has_value());
    if (scroll == ScrollAway::kWheel) {
        ASSERT_TRUE(runXdotool("mousemove " + xdotoolPoint(*pointer) + " click --repeat 10 5"));
    }
    std::optional<QPoint> thumbWas;
    if (scroll == ScrollAway::kScrollBar || scroll == ScrollAway::kScrollBarAndBack) {
        thumbWas = dragThumb();
        ASSERT_TRUE(thumbWas.has_value()) << "no scroll bar to drag";
    }
    ASSERT_TRUE(pageStandsStill());
    if (scroll != ScrollAway::kNone) {
        ASSERT_TRUE(UiProbe::waitUntil([] { return !rowBuilt(kHeldEntry); }))
            << "the row of entry " << kHeldEntry << " is still built after the scroll";
    }
    if (scroll == ScrollAway::kScrollBarAndBack) {
        ASSERT_TRUE(dragThumb(thumbWas).has_value());
        ASSERT_TRUE(pageStandsStill());
        EXPECT_TRUE(UiProbe::waitUntil([&] { return focusedRow(page).entry == kHeldEntry; }))
            << "entry " << kHeldEntry << "'s row, built again, did not get the keys back";
    }
    // The keys go to the window under the pointer.
    ASSERT_TRUE(runXdotool("mousemove " + xdotoolPoint(*pointer)));
    host().clearRecords();
    const int next = kHeldEntry + (forward ? 1 : -1);
    ASSERT_TRUE(runXdotool(forward ? "key Tab" : "key shift+Tab"));
    FocusedRow row;
    const bool reached = UiProbe::waitUntil([&] {
        row = focusedRow(page);
        return row.entry == next && row.shown;
    });
    EXPECT_TRUE(reached) << "the keys went to entry " << row.entry << (row.shown ? ", shown" : ", not shown")
                         << " instead of entry " << next << "'s control, shown";
    ASSERT_TRUE(runXdotool("key space"));
    EXPECT_TRUE(sentFor(page, page.entryKey(next))) << page.sent << " for entry " << next;
    // Whatever Space opened elsewhere closes again, for the cases that follow.
    if (!reached) runXdotool("key Escape");
}

void expectKeysKeepTheirEntryThroughAWindowSwitch(const LongListPage& page, int entries, bool scrolledAway,
                                                  bool switched, KeysThen then) {
    focusEntrysControl(page, entries, kHeldEntry);
    if (::testing::Test::HasFatalFailure()) return;
    // The keys and the wheel go to the window under the pointer.
    const std::optional<QPoint> pointer = screenCentre("settingsContent");
    ASSERT_TRUE(pointer.has_value());
    ASSERT_TRUE(runXdotool("mousemove " + xdotoolPoint(*pointer)));
    const int walked = kHeldEntry + kTabsOn;
    for (int entry = kHeldEntry + 1; entry <= walked; ++entry) {
        const FocusedRow row = afterXKey(page, "Tab", entry);
        ASSERT_TRUE(row.entry == entry && row.shown)
            << "Tab from entry " << entry - 1 << ": the keys are " << keysWere(row);
    }
    if (scrolledAway) {
        ASSERT_TRUE(runXdotool("click --repeat 10 5"));
        ASSERT_TRUE(pageStandsStill());
        ASSERT_TRUE(UiProbe::waitUntil([&] { return !rowBuilt(walked); }))
            << "the row of entry " << walked << " is still built after the scroll";
    }
    if (switched) {
        ASSERT_NO_FATAL_FAILURE(switchToAnotherWindowAndBack());
    }
    host().clearRecords();
    const int wanted = walked + (then == KeysThen::kTab ? 1 : then == KeysThen::kShiftTab ? -1 : 0);
    if (then != KeysThen::kBackToTheRow) {
        ASSERT_TRUE(runXdotool(then == KeysThen::kTab ? "key Tab" : "key shift+Tab"));
    }
    if (then == KeysThen::kBackToTheRow && scrolledAway) {
        ASSERT_TRUE(runXdotool("click --repeat 10 4"));
        ASSERT_TRUE(pageStandsStill());
    }
    FocusedRow row;
    const bool reached = UiProbe::waitUntil([&] {
        row = focusedRow(page);
        return row.entry == wanted && row.shown;
    });
    EXPECT_TRUE(reached) << "the keys are " << keysWere(row) << " instead of on entry " << wanted
                         << "'s control, shown";
    ASSERT_TRUE(runXdotool("key space"));
    EXPECT_TRUE(sentFor(page, page.entryKey(wanted))) << page.sent << " for entry " << wanted;
    EXPECT_TRUE(sentOnlyFor(page, page.entryKey(wanted)))
        << page.sent << " for another entry than " << wanted;
    // Whatever Space opened elsewhere closes again, for the cases that follow.
    if (!reached) runXdotool("key Escape");
}

void PrintTo(const ListChangeCase& tested, std::ostream* out) {
    *out << tested.page->name << tested.name;
}

void expectKeysGoOnFromTheEntryInTheirPlace(const ListChangeCase& tested) {
    const LongListPage& page = *tested.page;
    focusEntrysControl(page, tested.entries, tested.held);
    if (::testing::Test::HasFatalFailure()) return;
    const std::optional<QPoint> pointer = screenCentre("settingsContent");
    ASSERT_TRUE(pointer.has_value());
    ASSERT_TRUE(runXdotool("mousemove " + xdotoolPoint(*pointer)));
    host().clearRecords();

    // The host leaves removals unanswered again for the tests that follow, however this one ends.
    struct AnswerDropped {
        const char* sent;
        ~AnswerDropped() {
            host().configure([this](HostFixtures& fixtures) { fixtures.dropReply(sent); });
        }
    } dropped{page.sent};
    ASSERT_NO_FATAL_FAILURE(changeList(tested));
    FocusedRow row;
    const bool placed = UiProbe::waitUntil([&] {
        row = focusedRow(page);
        return tested.keysAfterChange == kOutOfTheRows ? keysOutOfTheRows(page)
                                                       : row.entry == tested.keysAfterChange && row.shown;
    });
    EXPECT_TRUE(placed) << "after the change the keys are " << keysWere(row) << " (" << keysHolder()
                        << ") instead of on entry " << tested.keysAfterChange << "'s control, shown";
    host().clearRecords();

    ASSERT_TRUE(runXdotool(tested.forward ? "key Tab" : "key shift+Tab"));
    if (tested.keysAfterKey == kOutOfTheRows) {
        EXPECT_TRUE(UiProbe::waitUntil([&] { return keysOnAControlOutsideTheRows(page); }))
            << "the keys stay in the rows, or leave them for a control out of the page's view: "
            << keysHolder();
        return;
    }
    const bool reached = UiProbe::waitUntil([&] {
        row = focusedRow(page);
        return row.entry == tested.keysAfterKey && row.shown;
    });
    EXPECT_TRUE(reached) << "the keys are " << keysWere(row) << " (" << keysHolder()
                         << ") instead of on entry " << tested.keysAfterKey << "'s control, shown";
    ASSERT_TRUE(runXdotool("key space"));
    EXPECT_TRUE(sentFor(page, page.entryKey(tested.keysAfterKey)))
        << page.sent << " for entry " << tested.keysAfterKey;
    EXPECT_TRUE(sentOnlyFor(page, page.entryKey(tested.keysAfterKey)))
        << page.sent << " for another entry than " << tested.keysAfterKey;
    if (!reached) runXdotool("key Escape");
}

}  // namespace kurno::qt::testing
