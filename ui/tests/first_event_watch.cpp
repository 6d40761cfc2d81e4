/*
 * Lets a test on another thread watch the events the application handles, so it can wait for the
 * user-interface loop to go quiet and then learn which event came first after a moment it picks.
 * The constructor installs the filter on the user-interface thread through UiProbe::onGui, and the
 * destructor removes and deletes it there. The filter counts every event in an atomic that
 * waitForRest polls. While armed, it keeps the first event under a mutex, which arm resets and
 * first reads.
 */
#include "ui/tests/first_event_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaEnum>
#include <QObject>
#include <QQuickWindow>
#include <atomic>
#include <mutex>

#include "ui/tests/holds_within.h"
#include "ui/tests/ui_probe.h"

namespace kurno::qt::testing {

class FirstEventWatch::Filter : public QObject {
public:
    // Read from the test's thread while the user-interface thread counts and keeps.
    std::atomic<unsigned long> handled{0};
    std::atomic<bool> armed{false};
    mutable std::mutex mutex;
    std::optional<HandledEvent> first;

protected:
    // Runs on the user-interface thread for every event the application dispatches, before the
    // receiver sees it.
    bool eventFilter(QObject* receiver, QEvent* event) override {
        handled.fetch_add(1, std::memory_order_relaxed);
        if (armed.load()) {
            std::lock_guard lock(mutex);
            // The exchange under the lock lets just one event claim the slot. An event that got
            // past the load finds armed already false if another was kept first.
            if (armed.exchange(false)) first = seen(*receiver, *event);
        }
        // False passes each event on untouched: the filter only watches.
        return false;
    }

private:
    static HandledEvent seen(const QObject& receiver, const QEvent& event) {
        HandledEvent kept;
        kept.type = static_cast<int>(event.type());
        kept.pointer = event.isPointerEvent();
        kept.toSettingsWindow = &receiver == UiProbe::settingsWindow();
        kept.receiver = receiver.metaObject()->className();
        if (!receiver.objectName().isEmpty()) kept.receiver += " " + receiver.objectName().toStdString();
        return kept;
    }
};

std::string describe(const HandledEvent& event) {
    // valueToKey gives null for a number the enum does not name, and the bare number is printed
    // instead.
    const char* name = QMetaEnum::fromType<QEvent::Type>().valueToKey(event.type);
    return std::string(name ? name : std::to_string(event.type).c_str()) + " to " + event.receiver;
}

FirstEventWatch::FirstEventWatch() {
    UiProbe::onGui([this] {
        filter_ = new Filter;
        QCoreApplication::instance()->installEventFilter(filter_);
    });
}

FirstEventWatch::~FirstEventWatch() {
    UiProbe::onGui([this] {
        QCoreApplication::instance()->removeEventFilter(filter_);
        delete filter_;
    });
}

bool FirstEventWatch::waitForRest(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) const {
    unsigned long seen = filter_->handled.load();
    auto since = std::chrono::steady_clock::now();
    // Each poll that finds the count moved restarts the quiet span. With quiet 200 ms, an event
    // seen at 150 ms moves since to 150 ms, so the predicate first holds at about 350 ms.
    return holdsWithin(limit, [&] {
        const auto now = std::chrono::steady_clock::now();
        const unsigned long count = filter_->handled.load();
        if (count != seen) {
            seen = count;
            since = now;
        }
        return now - since >= quiet;
    });
}

void FirstEventWatch::arm() {
    // Reset and arm under the lock the filter holds while keeping an event, so nothing kept under
    // an earlier arm can land after the reset.
    std::lock_guard lock(filter_->mutex);
    filter_->first.reset();
    filter_->armed.store(true);
}

std::optional<HandledEvent> FirstEventWatch::first() const {
    std::lock_guard lock(filter_->mutex);
    return filter_->first;
}

}  // namespace kurno::qt::testing
