#pragma once

#include <unistd.h>

#include "testing/stream_capture.h"

namespace kurno::testing {

// Captures the process's standard error (file descriptor 2).
class StderrCapture : public StreamCapture {
public:
    StderrCapture() : StreamCapture(STDERR_FILENO) {}
};

}  // namespace kurno::testing
