#include "ui/tests/ui_probe.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace kurno::qt::testing {

namespace {
// Thirty seconds: a page's first show under AddressSanitizer beside a loaded machine took more
// than ten. A bound, not a measure: what never shows still fails, only later.
constexpr int kPatienceSteps = 1200;
constexpr std::chrono::milliseconds kStep{25};

// A drawer between closed and open is sliding. Its items stand still between two looks whenever no
// frame came between them, as when software rendering on a loaded machine draws slower than the
// looks come.
bool aDrawerSlides(const QQuickWindow& window) {
    const QList<QObject*> all = window.findChildren<QObject*>();
    return std::any_of(all.begin(), all.end(), [](const QObject* object) {
        if (!object->inherits("QQuickDrawer")) return false;
        const double position = object->property("position").toDouble();
        return position > 0 && position < 1;
    });
}

QObject* findIn(QObject* parent, const QString& name) {
    if (!parent) return nullptr;
    if (parent->objectName() == name) return parent;
    if (QObject* hit = parent->findChild<QObject*>(name)) return hit;
    // Items placed by a Loader or a Repeater are visual children without being QObject children.
    if (auto* item = qobject_cast<QQuickItem*>(parent)) {
        for (QQuickItem* child : item->childItems()) {
            if (QObject* hit = findIn(child, name)) return hit;
        }
    }
    return nullptr;
}
}  // namespace

void UiProbe::onGui(const std::function<void()>& work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (app->thread() == QThread::currentThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

QQuickWindow* UiProbe::settingsWindow() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == QLatin1String("settingsWindow"))
            return qobject_cast<QQuickWindow*>(window);
    }
    return nullptr;
}

QObject* UiProbe::find(const QString& objectName) {
    QQuickWindow* window = settingsWindow();
    if (!window) return nullptr;
    if (QObject* hit = findIn(window, objectName)) return hit;
    return findIn(window->contentItem(), objectName);
}

QVariant UiProbe::read(const QString& objectName, const char* property) {
    QVariant value;
    onGui([&] {
        if (QObject* object = find(objectName)) value = object->property(property);
    });
    return value;
}

QVariant UiProbe::readWindow(const char* property) {
    QVariant value;
    onGui([&] {
        if (QQuickWindow* window = settingsWindow()) value = window->property(property);
    });
    return value;
}

bool UiProbe::writeWindow(const char* property, const QVariant& value) {
    bool written = false;
    onGui([&] {
        if (QQuickWindow* window = settingsWindow()) written = window->setProperty(property, value);
    });
    return written;
}

QRect UiProbe::windowGeometry() {
    QRect geometry;
    onGui([&] {
        if (QQuickWindow* window = settingsWindow()) geometry = window->geometry();
    });
    return geometry;
}

bool UiProbe::click(const QString& objectName) {
    // A drawer or pop-up may still be sliding in: its items are visible but partly outside the window,
    // where a click is lost. The click waits until no drawer slides and the item's middle stands still
    // inside the window.
    std::optional<QPointF> lastCentre;
    for (int step = 0; step < kPatienceSteps; ++step) {
        bool clicked = false;
        onGui([&] {
            QQuickWindow* window = settingsWindow();
            auto* item = qobject_cast<QQuickItem*>(find(objectName));
            if (!window || !item || !item->isVisible() || item->width() <= 0 || item->height() <= 0 ||
                aDrawerSlides(*window)) {
                lastCentre.reset();
                return;
            }
            const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            const bool inside = QRectF(0, 0, window->width(), window->height()).contains(centre);
            if (inside && lastCentre == centre) {
                QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
                clicked = true;
            }
            lastCentre = centre;
        });
        if (clicked) return true;
        std::this_thread::sleep_for(kStep);
    }
    return false;
}

bool UiProbe::callContainer(const char* method, const QString& first, const QString& second) {
    bool called = false;
    onGui([&] {
        QQuickWindow* window = settingsWindow();
        QQmlEngine* engine = window ? qmlEngine(window) : nullptr;
        QQmlContext* context = engine ? engine->rootContext() : nullptr;
        QObject* container =
            context ? context->contextProperty(QStringLiteral("qtApp")).value<QObject*>() : nullptr;
        if (container)
            called =
                QMetaObject::invokeMethod(container, method, Q_ARG(QString, first), Q_ARG(QString, second));
    });
    return called;
}

bool UiProbe::waitUntil(const std::function<bool()>& done) {
    for (int step = 0; step < kPatienceSteps; ++step) {
        bool held = false;
        onGui([&] { held = done(); });
        if (held) return true;
        std::this_thread::sleep_for(kStep);
    }
    return false;
}

}  // namespace kurno::qt::testing
