/*
 * Watches one target object through a Qt event filter and emits mouseMoved() for its mouse moves,
 * at most once per interval. The interval is measured with an injectable clock, and events are
 * only observed, never consumed.
 */
#include "ui/tools/mouse_event_catcher.h"

#include <QEvent>
#include <utility>

namespace kurno::qt {

MouseEventCatcher::MouseEventCatcher(QObject* parent)
    : MouseEventCatcher(&MouseEventCatcher::steadyNow, parent) {}

MouseEventCatcher::MouseEventCatcher(Clock clock, QObject* parent)
    : QObject(parent), clock_(std::move(clock)), lastMouseMoveNotify_(clock_()) {}

std::chrono::milliseconds MouseEventCatcher::steadyNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void MouseEventCatcher::setTarget(QObject* newTarget) {
    if (newTarget == target_) return;
    // target_ is a QPointer, so a destroyed target reads as null here and its filter is not
    // removed twice.
    if (target_) target_->removeEventFilter(this);
    target_ = newTarget;
    if (target_) target_->installEventFilter(this);
}

bool MouseEventCatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target_ && event->type() == QEvent::MouseMove) {
        const std::chrono::milliseconds now = clock_();
        // The comparison is strict: a move exactly 100 ms after the last notice is skipped, and
        // one at 101 ms notifies.
        if (now - lastMouseMoveNotify_ > notifySkipInterval) {
            lastMouseMoveNotify_ = now;
            emit mouseMoved();
        }
    }
    return false;
}

}  // namespace kurno::qt
