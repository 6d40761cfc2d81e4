/*
 * Sends standard output into an unnamed temporary file while the object lives, keeping a duplicate
 * of the real descriptor in savedFd_. restore runs once, from text() or the destructor: it
 * flushes, swaps the saved descriptor back, rewinds the capture file and reads it all into text_.
 */
#include "testing/stdout_capture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace kurno::testing {

StdoutCapture::StdoutCapture() {
    std::fflush(stdout);
    std::cout.flush();
    FILE* file = std::tmpfile();
    if (file == nullptr) {
        throw std::runtime_error("cannot create capture file");
    }
    captureFd_ = ::dup(::fileno(file));
    std::fclose(file);
    savedFd_ = ::dup(STDOUT_FILENO);
    ::dup2(captureFd_, STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture() {
    restore();
    ::close(captureFd_);
}

void StdoutCapture::restore() {
    if (restored_) {
        return;
    }
    restored_ = true;
    std::fflush(stdout);
    std::cout.flush();
    ::dup2(savedFd_, STDOUT_FILENO);
    ::close(savedFd_);
    ::lseek(captureFd_, 0, SEEK_SET);
    // After the writes the capture offset sits at the end, which is why it is rewound first;
    // reading stops at end of file or on an error.
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(captureFd_, buffer, sizeof buffer)) > 0) {
        text_.append(buffer, static_cast<size_t>(count));
    }
}

const std::string& StdoutCapture::text() {
    restore();
    return text_;
}

}  // namespace kurno::testing
