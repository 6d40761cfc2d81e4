/*
 * Redirects standard error into an unnamed temporary file from construction until restore, then
 * puts the original descriptor back and reads everything written meanwhile into text_. The
 * destructor and text() both go through restore, so whichever runs first ends the capture and
 * later calls reuse the stored text.
 */
#include "testing/stderr_capture.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace kurno::testing {

StderrCapture::StderrCapture() {
    std::fflush(stderr);
    std::cerr.flush();
    FILE* file = std::tmpfile();
    if (file == nullptr) {
        throw std::runtime_error("cannot create capture file");
    }
    // The duplicate keeps the temporary file open after fclose drops the stdio handle.
    captureFd_ = ::dup(::fileno(file));
    std::fclose(file);
    savedFd_ = ::dup(STDERR_FILENO);
    ::dup2(captureFd_, STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
    restore();
    ::close(captureFd_);
}

void StderrCapture::restore() {
    if (restored_) {
        return;
    }
    restored_ = true;
    std::fflush(stderr);
    std::cerr.flush();
    ::dup2(savedFd_, STDERR_FILENO);
    ::close(savedFd_);
    ::lseek(captureFd_, 0, SEEK_SET);
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(captureFd_, buffer, sizeof buffer)) > 0) {
        text_.append(buffer, static_cast<size_t>(count));
    }
}

const std::string& StderrCapture::text() {
    restore();
    return text_;
}

}  // namespace kurno::testing
