#pragma once
// Records Qt's log messages while it lives (for tests of what the library logs).

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace kurno::qt::testing {

struct CapturedMessage {
    QtMsgType type;
    QString text;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<CapturedMessage>& messages() const { return messages_; }
    QStringList texts() const;
    bool contains(QtMsgType type, const QString& text) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    std::vector<CapturedMessage> messages_;
    QtMessageHandler previous_;
};

}  // namespace kurno::qt::testing
