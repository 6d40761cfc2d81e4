#pragma once
// Sends this process's standard output and error to a file while it lives, for tests of what
// never may be printed.

#include <QTemporaryFile>
#include <string>

namespace kurno::qt::testing {

class OutputCapture {
public:
    OutputCapture();
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    // Gives the streams back and returns everything written to them meanwhile.
    std::string take();

private:
    void restore();

    QTemporaryFile file_;
    int savedOut_ = -1;
    int savedErr_ = -1;
};

}  // namespace kurno::qt::testing
