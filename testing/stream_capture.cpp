/*
 * Points one standard descriptor at a temporary file, so C stdio, C++ streams and direct writes
 * all land there. restore runs once, from text() or the destructor: it swaps the saved original
 * back and reads the file into text_.
 */
#include "testing/stream_capture.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace kurno::testing {

namespace {

// Whatever either stream still buffers belongs before the switch.
void flushStandardStreams() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
}

}  // namespace

StreamCapture::StreamCapture(int streamFd) : streamFd_(streamFd) {
    // Output still buffered from before construction is written out to the real stream, not the
    // capture.
    flushStandardStreams();
    FILE* file = std::tmpfile();
    if (file == nullptr) {
        throw std::runtime_error("cannot create capture file");
    }
    captureFd_ = ::dup(::fileno(file));
    std::fclose(file);
    savedFd_ = ::dup(streamFd_);
    ::dup2(captureFd_, streamFd_);
}

StreamCapture::~StreamCapture() {
    restore();
    ::close(captureFd_);
}

void StreamCapture::restore() {
    if (restored_) {
        return;
    }
    restored_ = true;
    // Flushing before the swap keeps buffered output in the capture.
    flushStandardStreams();
    ::dup2(savedFd_, streamFd_);
    ::close(savedFd_);
    ::lseek(captureFd_, 0, SEEK_SET);
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(captureFd_, buffer, sizeof buffer)) > 0) {
        text_.append(buffer, static_cast<size_t>(count));
    }
}

const std::string& StreamCapture::text() {
    restore();
    return text_;
}

}  // namespace kurno::testing
