#pragma once

#include <string>

namespace kurno::testing {

// Captures everything written to one of the process's standard streams (by file descriptor, so C
// and C++ streams alike) between construction and text()/destruction: for tests that check what
// the library printed there, stack traces included.
class StreamCapture {
public:
    explicit StreamCapture(int streamFd);
    ~StreamCapture();
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    // Everything captured so far; restores the stream on first call.
    const std::string& text();

private:
    void restore();

    int streamFd_;
    int savedFd_ = -1;
    int captureFd_ = -1;
    bool restored_ = false;
    std::string text_;
};

}  // namespace kurno::testing
