#pragma once

#include <unistd.h>

#include "testing/stream_capture.h"

namespace kurno::testing {

// Captures the process's standard output (file descriptor 1).
class StdoutCapture : public StreamCapture {
public:
    StdoutCapture() : StreamCapture(STDOUT_FILENO) {}
};

}  // namespace kurno::testing
