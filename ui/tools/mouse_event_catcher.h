#pragma once
// Turns mouse movements over a QML object into a throttled mouseMoved() signal, at most one per
// notifySkipInterval of movement, so the host hears "the user is active" a few times a second at most.

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>

namespace kurno::qt {

class MouseEventCatcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* target READ target WRITE setTarget)

public:
    // A monotonic clock: a time of day jumps back at midnight (or when the clock is set), which would
    // silence the notices and let the lock screen take an active user for an idle one.
    using Clock = std::function<std::chrono::milliseconds()>;
    static constexpr std::chrono::milliseconds notifySkipInterval{100};

    explicit MouseEventCatcher(QObject* parent = nullptr);
    MouseEventCatcher(Clock clock, QObject* parent);

    QObject* target() const { return target_; }
    void setTarget(QObject* newTarget);

    static std::chrono::milliseconds steadyNow();

signals:
    void mouseMoved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Clock clock_;
    QPointer<QObject> target_;
    std::chrono::milliseconds lastMouseMoveNotify_;
};

}  // namespace kurno::qt
