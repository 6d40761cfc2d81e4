/*
 * Records Qt's log messages for tests. The constructor installs a static handler and points a
 * file-wide pointer at the new capture, and the handler appends each message's type and text
 * there. The destructor clears the pointer and puts back the handler that was there before.
 */
#include "ui/tests/log_capture.h"

namespace kurno::qt::testing {

namespace {
LogCapture* gActive = nullptr;
}

LogCapture::LogCapture() : previous_(qInstallMessageHandler(&LogCapture::handler)) {
    gActive = this;
}

LogCapture::~LogCapture() {
    gActive = nullptr;
    qInstallMessageHandler(previous_);
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
    // While a capture is active, messages are kept here and never passed on to the earlier
    // handler; with no capture active, they are dropped.
    if (gActive) gActive->messages_.push_back({type, message});
}

QStringList LogCapture::texts() const {
    QStringList result;
    for (const CapturedMessage& m : messages_)
        result << m.text;
    return result;
}

bool LogCapture::contains(QtMsgType type, const QString& text) const {
    for (const CapturedMessage& m : messages_) {
        if (m.type == type && m.text == text) return true;
    }
    return false;
}

}  // namespace kurno::qt::testing
