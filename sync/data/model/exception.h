#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace com::kurno::sync::util {

// Base of the library's own failures. It records where it was thrown so that the log lines
// that carry a stack trace can show one; symbols are resolved only when the trace is read.
class KurnoException : public std::runtime_error {
public:
    explicit KurnoException(const std::string& message,
                            std::string qualifiedName = "com.kurno.sync.util.KurnoException");
    // A failure that stands for another one: the cause's text and trace follow this one's own
    // in the stack trace ("Caused by: ..."), which is how the cause reaches a log line.
    KurnoException(const std::string& message, std::string qualifiedName, const std::exception& cause);

    const std::string& qualifiedName() const { return qualifiedName_; }
    // "qualified.Name: message", or the name alone without a message.
    std::string toString() const;
    std::string stackTrace() const;

private:
    std::string qualifiedName_;
    std::vector<void*> frames_;
    std::string causeTrace_;  // empty without a cause
};

// Text form of any caught exception, in the library's "Name: message" convention.
std::string exceptionText(const std::exception& error);
// Stack trace of a caught exception, as far as it recorded one.
std::string exceptionStackTrace(const std::exception& error);

}  // namespace com::kurno::sync::util
