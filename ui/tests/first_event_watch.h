#pragma once
// Which event the user-interface thread handles first after a moment the test chooses, seen from
// inside the process and without posting to that thread while it watches.
//
// A loop that the X server does not wake handles the user's click or close only once something else
// wakes it: a timer (Qt Quick's image cache clears itself every thirty seconds while it holds unused
// images), a host command, a probe's call. That wake is handled before the X server's queue, in the
// same turn of the loop. So the first event handled after the user's action tells who woke the
// loop, however long the loop took to turn on a loaded machine, where a time limit cannot.

#include <chrono>
#include <optional>
#include <string>

namespace kurno::qt::testing {

struct HandledEvent {
    int type = 0;          // QEvent::Type
    bool pointer = false;  // a mouse event, entering the window included
    bool toSettingsWindow = false;
    std::string receiver;  // class and object name
};

// "Timer to QQuickPixmapStore", for failure messages.
std::string describe(const HandledEvent& event);

class FirstEventWatch {
public:
    // Watches through an event filter of the application, which sees the events of Qt's main thread
    // only: in a process where the user-interface thread is not Qt's main thread it sees none.
    FirstEventWatch();
    ~FirstEventWatch();
    FirstEventWatch(const FirstEventWatch&) = delete;
    FirstEventWatch& operator=(const FirstEventWatch&) = delete;

    // Waits until the user-interface thread has handled no event for the quiet span, at most the
    // limit; true when it did.
    bool waitForRest(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) const;
    // Forgets what it kept and keeps the next event handled.
    void arm();
    // The first event handled since arm, if one was.
    std::optional<HandledEvent> first() const;

private:
    class Filter;
    Filter* filter_ = nullptr;  // lives on the user-interface thread
};

}  // namespace kurno::qt::testing
