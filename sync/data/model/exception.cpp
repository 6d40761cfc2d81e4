/*
 * Gives library exceptions a qualified type name and a stack trace: frames are recorded at
 * construction and turned into symbol text only when stackTrace is asked for, while a cause's
 * trace is kept as finished text. The free functions format any std::exception, using these
 * details for library exceptions and the demangled dynamic type name for others.
 */
#include "sync/data/model/exception.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace com::kurno::sync::util {

namespace {
constexpr int kMaxFrames = 48;
}

KurnoException::KurnoException(const std::string& message, std::string qualifiedName)
    : std::runtime_error(message), qualifiedName_(std::move(qualifiedName)) {
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    frames_.assign(frames, frames + count);
}

KurnoException::KurnoException(const std::string& message, std::string qualifiedName,
                               const std::exception& cause)
    : KurnoException(message, std::move(qualifiedName)) {
    causeTrace_ = exceptionStackTrace(cause);
}

std::string KurnoException::toString() const {
    const std::string message = what();
    // An empty message leaves just the qualified name; otherwise e.g.
    // com.kurno.sync.util.JsonReadException: Malformed JSON ...
    return message.empty() ? qualifiedName_ : qualifiedName_ + ": " + message;
}

std::string KurnoException::stackTrace() const {
    std::string trace = toString() + "\n";
    const std::unique_ptr<char*, decltype(&std::free)> symbols(
        ::backtrace_symbols(frames_.data(), static_cast<int>(frames_.size())), &std::free);
    // If symbol lookup fails, the header and cause are still written, without frame lines.
    for (size_t i = 0; symbols && i < frames_.size(); ++i) {
        trace += "\tat ";
        trace += symbols.get()[i];
        trace += "\n";
    }
    if (!causeTrace_.empty()) trace += "Caused by: " + causeTrace_;
    return trace;
}

std::string exceptionText(const std::exception& error) {
    if (const auto* own = dynamic_cast<const KurnoException*>(&error)) {
        return own->toString();
    }
    const std::string message = error.what();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), &std::free);
    // When demangling fails the mangled name is used.
    const std::string name = status == 0 && demangled ? demangled.get() : typeid(error).name();
    return message.empty() ? name : name + ": " + message;
}

std::string exceptionStackTrace(const std::exception& error) {
    if (const auto* own = dynamic_cast<const KurnoException*>(&error)) {
        return own->stackTrace();
    }
    // Other exceptions carry no recorded frames, so their trace is just their text.
    return exceptionText(error) + "\n";
}

}  // namespace com::kurno::sync::util
