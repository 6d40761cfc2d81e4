#pragma once
// Waiting for a condition by polling it on the calling thread only, for tests that must not post
// anything to the user-interface thread while they wait.

#include <chrono>
#include <thread>

namespace kurno::qt::testing {

template <typename Condition>
bool holdsWithin(std::chrono::steady_clock::duration limit, Condition condition) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace kurno::qt::testing
