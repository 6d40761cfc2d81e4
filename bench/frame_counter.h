#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QQuickWindow>
#include <atomic>

// Counts the frames a window puts on screen; frameSwapped may come from the render thread.
class FrameCounter {
public:
    static constexpr int kFrameWaitMs = 20000;

    void watch(QQuickWindow* window) {
        if (watched_ == window) return;
        watched_ = window;
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [this] { frames_.fetch_add(1); },
            Qt::DirectConnection);
    }
    int frames() const { return frames_.load(); }

    // Runs the event loop until a frame after `seen` reaches the screen; false on time-out.
    bool waitForFrameAfter(int seen) const {
        QElapsedTimer waited;
        waited.start();
        while (frames_.load() <= seen) {
            if (waited.elapsed() > kFrameWaitMs) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

private:
    QQuickWindow* watched_ = nullptr;
    std::atomic<int> frames_{0};
};
