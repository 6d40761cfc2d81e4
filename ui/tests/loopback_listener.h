#pragma once
// A port on 127.0.0.1 that takes connections and never answers: outside text aimed at it shows
// whether the user interface tried to load anything.

#include <chrono>

namespace kurno::qt::testing {

class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // 0 when the port could not be opened.
    int port() const { return port_; }
    // True when a connection arrived, waiting at most the given time for one.
    bool connectionWithin(std::chrono::milliseconds limit) const;
    // Accepts and closes every connection waiting now; how many there were.
    int takeConnections();

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace kurno::qt::testing
