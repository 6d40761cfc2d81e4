#pragma once

#include <string>

namespace kurno::testing {

// Captures everything written to the process's standard error (file descriptor 2, so C and C++
// streams alike) between construction and text()/destruction: for tests that check what the
// library printed there, stack traces included.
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
