#include "ui/tests/long_list_check.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstdio>

#include "ui/tests/test_host.h"
#include "ui/tests/ui_probe.h"

namespace kurno::qt::testing {

namespace {

using nlohmann::json;

// Far more rows than the window shows at its largest, far fewer than the long lists' entries.
constexpr int kMostRowsBuilt = 100;
constexpr double kLeastRowHeight = 40;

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

}  // namespace

std::string entryText(int index) {
    char number[16];
    std::snprintf(number, sizeof number, "%05d", index);
    return kEntryMarker + std::string(number);
}

std::string longListCaseName(const ::testing::TestParamInfo<LongListCase>& tested) {
    return std::string(std::get<0>(tested.param)->name) + "With" + std::to_string(std::get<1>(tested.param)) +
           "Entries";
}

void expectLongListShownWhole(const LongListPage& page, int entries) {
    host().configure([&](HostFixtures& fixtures) { fixtures.setReply(page.request, page.answer(entries)); });
    host().clearRecords();
    FrameCount frames;
    for (const char* name : page.clicks)
        ASSERT_TRUE(UiProbe::click(QString::fromLatin1(name))) << name;
    ASSERT_TRUE(UiProbe::waitUntil([&] { return currentPage() == page.page; }));
    if (page.askAgain) askAgain(page);
    // Every line is at least this high: the page has laid out all entries once it is that high.
    ASSERT_TRUE(UiProbe::waitUntil([&] {
        return scroller()->property("contentHeight").toDouble() >= entries * kLeastRowHeight;
    })) << "the page did not lay out its entries";
    ASSERT_TRUE(frames.drawnSinceNow());

    UiProbe::onGui([] {
        QQuickItem* view = scroller();
        view->setProperty("contentY", view->property("contentHeight").toDouble() - view->height());
    });
    const int last = entries - 1;
    ASSERT_TRUE(UiProbe::waitUntil([&] { return shownEntry(last) != nullptr; }))
        << "the last entry is not shown at the end of the page";
    ASSERT_TRUE(frames.drawnSinceNow());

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

}  // namespace kurno::qt::testing
