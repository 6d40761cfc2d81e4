#pragma once

#include <string>

namespace kurno::testing {

// Captures everything written to the process's standard error (file descriptor 2, so C and C++
// streams and child processes that inherit it alike) between construction and
// text()/destruction. The counterpart of StdoutCapture.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Everything captured so far; restores standard error on first call.
    const std::string& text();

private:
    void restore();

    int savedFd_ = -1;
    int captureFd_ = -1;
    bool restored_ = false;
    std::string text_;
};

}  // namespace kurno::testing
