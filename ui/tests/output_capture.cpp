/*
 * Redirects standard output and error into a temporary file until take or the destructor restores
 * them; take then reads the file back.
 */
#include "ui/tests/output_capture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace kurno::qt::testing {

OutputCapture::OutputCapture() {
    file_.open();
    // Flushing first keeps text buffered earlier from landing in the file.
    std::fflush(stdout);
    std::fflush(stderr);
    savedOut_ = dup(STDOUT_FILENO);
    savedErr_ = dup(STDERR_FILENO);
    dup2(file_.handle(), STDOUT_FILENO);
    dup2(file_.handle(), STDERR_FILENO);
}

OutputCapture::~OutputCapture() {
    restore();
}

std::string OutputCapture::take() {
    restore();
    std::ifstream in(file_.fileName().toStdString());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void OutputCapture::restore() {
    // Already restored: take followed by the destructor restores only once.
    if (savedOut_ < 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut_, STDOUT_FILENO);
    dup2(savedErr_, STDERR_FILENO);
    close(savedOut_);
    close(savedErr_);
    savedOut_ = savedErr_ = -1;
}

}  // namespace kurno::qt::testing
