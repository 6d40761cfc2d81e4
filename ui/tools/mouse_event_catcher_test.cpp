/*
 * Drives MouseEventCatcher with a hand-set clock and synchronously sent mouse events. It checks
 * the throttle arithmetic, that only the current target's moves count, and that the default clock
 * never runs backwards.
 */
#include "ui/tools/mouse_event_catcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalSpy>

namespace kurno::qt {
namespace {

using std::chrono::milliseconds;

// A monotonic clock the test moves by hand.
struct ManualClock {
    milliseconds now{5000};
    MouseEventCatcher::Clock function() {
        // The lambda captures this, so the ManualClock must outlive any catcher holding the
        // function; each test declares the clock before the catcher.
        return [this] { return now; };
    }
};

// Counts the events that reach it, to show the filter never consumes one.
class Target : public QObject {
public:
    int moves = 0;
    bool event(QEvent* e) override {
        if (e->type() == QEvent::MouseMove) ++moves;
        return QObject::event(e);
    }
};

void moveOver(QObject& target) {
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers at once, passing through the catcher's filter before Target::event, so
    // counts can be checked straight after the call.
    QCoreApplication::sendEvent(&target, &move);
}

TEST(MouseEventCatcher, NotifiesAtMostOncePerIntervalOfMovement) {
    struct Case {
        const char* name;
        std::vector<int> movesAtMs;  // after the catcher was created
        int notices;
    };
    std::vector<int> everyTenMs;
    for (int t = 0; t <= 1000; t += 10)
        everyTenMs.push_back(t);
    // For moves every 10 ms from 0 to 1000, notices fall at 110, 220, …, 990, because each needs
    // more than 100 ms since the previous one (or since creation), giving nine.
    const Case cases[] = {
        {"too soon after creation", {50, 100}, 0},
        {"first move after the interval", {101}, 1},
        {"two moves 50 ms apart", {200, 250}, 1},
        {"moves 10 ms apart for a second", everyTenMs, 9},
        {"moves further apart than the interval", {101, 202, 303}, 3},
    };
    for (const Case& c : cases) {
        ManualClock clock;
        const milliseconds created = clock.now;
        Target target;
        MouseEventCatcher catcher(clock.function(), nullptr);
        catcher.setTarget(&target);
        QSignalSpy moved(&catcher, &MouseEventCatcher::mouseMoved);
        for (int at : c.movesAtMs) {
            // Times are offsets from the creation reading, which the catcher uses as its first
            // "last notice".
            clock.now = created + milliseconds(at);
            moveOver(target);
        }
        EXPECT_EQ(moved.count(), c.notices) << c.name;
        // Every sent move must still reach the target, whether or not it produced a notice.
        EXPECT_EQ(target.moves, static_cast<int>(c.movesAtMs.size()))
            << c.name << ": events must not be consumed";
    }
}

TEST(MouseEventCatcher, OnlyMouseMovesOfTheCurrentTargetCount) {
    ManualClock clock;
    Target first;
    Target second;
    MouseEventCatcher catcher(clock.function(), nullptr);
    QSignalSpy moved(&catcher, &MouseEventCatcher::mouseMoved);
    catcher.setTarget(&first);
    catcher.setTarget(&first);
    catcher.setTarget(&second);
    // Stepping 500 ms puts the moves past the interval, so a missing notice can only come from
    // which object is filtered.
    clock.now += milliseconds(500);
    moveOver(first);
    EXPECT_EQ(moved.count(), 0) << "the old target's filter is removed";
    QEvent other(QEvent::Enter);
    QCoreApplication::sendEvent(&second, &other);
    EXPECT_EQ(moved.count(), 0);
    moveOver(second);
    EXPECT_EQ(moved.count(), 1);
    catcher.setTarget(nullptr);
    // The clock is advanced again so that a missing notice shows the filter was removed, not
    // throttling.
    clock.now += milliseconds(500);
    moveOver(second);
    EXPECT_EQ(moved.count(), 1);
}

TEST(MouseEventCatcher, DefaultClockIsMonotonic) {
    const milliseconds a = MouseEventCatcher::steadyNow();
    const milliseconds b = MouseEventCatcher::steadyNow();
    EXPECT_LE(a, b);
    // The compile-time check backs up the runtime one, which two reads can only sample.
    static_assert(std::chrono::steady_clock::is_steady);
}

}  // namespace
}  // namespace kurno::qt
