#pragma once

#include <string>

namespace kurno::testing {

// Captures everything written to the process's standard output (file descriptor 1, so C and
// C++ streams alike) between construction and text()/destruction.
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Everything captured so far; restores standard output on first call.
    const std::string& text();

private:
    void restore();

    int savedFd_ = -1;
    int captureFd_ = -1;
    bool restored_ = false;
    std::string text_;
};

}  // namespace kurno::testing
