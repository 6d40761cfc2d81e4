#pragma once
// Types the host browser sees: the log levels and the two callback shapes.
// Plain C++ with no Qt, so a host can include it without Qt headers.

namespace kurno::qt {

enum LogLevel {
    QT_LOG_DEBUG = 0,
    QT_LOG_INFO = 1,
    QT_LOG_WARNING = 2,
    QT_LOG_CRITICAL = 3,
    QT_LOG_FATAL = 4,
};

// file is never null ("" when unknown); message is in the local 8-bit encoding.
// Both strings are valid only during the call.
typedef void (*LogCallback)(LogLevel level, const char* file, int line, const char* message);

// Opaque host pointer, handed back unchanged with every command.
typedef void* ChromeCommandHandler;

// command is compact JSON in UTF-8, valid only during the call.
typedef void (*ChromeCommandCallback)(ChromeCommandHandler handler, const char* command);

}  // namespace kurno::qt
