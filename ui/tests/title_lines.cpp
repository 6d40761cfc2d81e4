#include "ui/tests/title_lines.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>
#include <chrono>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "ui/tests/ui_probe.h"

namespace kurno::qt::testing {

namespace {

qreal number(const QObject* object, const char* property) {
    return object->property(property).toReal();
}

// The text's own width on one line: Qt lays a text out unwrapped for its implicit width.
qreal oneLineWidth(const QQuickItem* text) {
    return text->implicitWidth() - number(text, "leftPadding") - number(text, "rightPadding");
}

void check(const QQuickItem* text, qreal room, std::vector<std::string>& broken) {
    const int lines = text->property("lineCount").toInt();
    const qreal needed = oneLineWidth(text);
    if (lines <= 1 || needed > room) return;
    std::ostringstream line;
    line << '"' << text->property("text").toString().toStdString() << "\" takes " << lines
         << " lines though its " << needed << " px fit in " << room << " px";
    broken.push_back(line.str());
}

// A tool bar's title is the text among its content's items; the others keep their widths.
void checkToolBar(const QQuickItem* bar, std::vector<std::string>& broken) {
    const auto* content = bar->property("contentItem").value<QQuickItem*>();
    if (!content) return;
    const QQuickItem* title = nullptr;
    qreal others = 0;
    int shown = 0;
    for (const QQuickItem* child : content->childItems()) {
        if (!child->isVisible()) continue;
        ++shown;
        if (!title && child->inherits("QQuickText"))
            title = child;
        else
            others += child->width();
    }
    if (!title) return;
    const qreal spacing = content->property("spacing").isValid() ? number(content, "spacing") : 0;
    check(title, number(bar, "availableWidth") - others - spacing * (shown - 1), broken);
}

void checkDialog(const QObject* dialog, std::vector<std::string>& broken) {
    if (!dialog->property("opened").toBool()) return;
    const auto* header = dialog->property("header").value<QQuickItem*>();
    if (!header || !header->isVisible() || !header->inherits("QQuickText")) return;
    check(header, header->width() - number(header, "leftPadding") - number(header, "rightPadding"), broken);
}

struct Walk {
    std::set<const QObject*> seen;
    std::vector<std::string> broken;

    void visit(QObject* object) {
        if (!object || !seen.insert(object).second) return;
        if (object->inherits("QQuickDialog")) checkDialog(object, broken);
        auto* item = qobject_cast<QQuickItem*>(object);
        if (item && !item->isVisible()) return;
        if (item && item->inherits("QQuickToolBar")) checkToolBar(item, broken);
        for (QObject* child : object->children())
            visit(child);
        // Items placed by a loader, a repeater or a pop-up are visual children only.
        if (item) {
            for (QQuickItem* child : item->childItems())
                visit(child);
        }
    }
};

// Runs on the GUI thread.
std::vector<std::string> titlesBrokenThoughTheyFit(QQuickWindow* window) {
    Walk walk;
    if (window) {
        walk.visit(window);
        walk.visit(window->contentItem());
    }
    return walk.broken;
}

// The same answer a few looks in a row: the layout has settled. Called from the test's thread.
std::vector<std::string> settledBrokenTitles() {
    std::vector<std::string> last;
    int same = 0;
    for (int look = 0; look < 40 && same < 3; ++look) {
        std::vector<std::string> now;
        UiProbe::onGui([&now] { now = titlesBrokenThoughTheyFit(UiProbe::settingsWindow()); });
        same = now == last ? same + 1 : 1;
        last = std::move(now);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return last;
}

}  // namespace

void expectTitlesOnOneLine(const std::string& where) {
    for (const std::string& title : settledBrokenTitles())
        ADD_FAILURE() << where << ": " << title;
}

}  // namespace kurno::qt::testing
