// What the settings pages log, for the QML tests of the profile and key-phrase pages: a singleton
// "LogProbe" of the module "TestLog" records every message while it lives and passes it on.

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QtGlobal>

namespace kurno::qt::testing {

class LogProbe : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList messages READ messages)

public:
    LogProbe() {
        instance_ = this;
        previous_ = qInstallMessageHandler(&LogProbe::handler);
    }
    ~LogProbe() override {
        qInstallMessageHandler(previous_);
        instance_ = nullptr;
    }
    LogProbe(const LogProbe&) = delete;
    LogProbe& operator=(const LogProbe&) = delete;

    // Each message as "<level>: <text>", level one of debug, info, warning, critical.
    QStringList messages() const { return messages_; }
    Q_INVOKABLE void clear() { messages_.clear(); }

private:
    static QString levelName(QtMsgType type) {
        switch (type) {
            case QtDebugMsg:
                return QStringLiteral("debug");
            case QtInfoMsg:
                return QStringLiteral("info");
            case QtWarningMsg:
                return QStringLiteral("warning");
            case QtCriticalMsg:
                return QStringLiteral("critical");
            case QtFatalMsg:
                return QStringLiteral("fatal");
        }
        return QStringLiteral("unknown");
    }

    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (instance_) instance_->messages_ << levelName(type) + QStringLiteral(": ") + message;
        if (instance_ && instance_->previous_) instance_->previous_(type, context, message);
    }

    static inline LogProbe* instance_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    QStringList messages_;
};

static void registerLogProbe() {
    qmlRegisterSingletonType<LogProbe>("TestLog", 1, 0, "LogProbe",
                                       [](QQmlEngine*, QJSEngine*) -> QObject* { return new LogProbe; });
}
Q_CONSTRUCTOR_FUNCTION(registerLogProbe)

}  // namespace kurno::qt::testing

#include "profile_log_probe_test.moc"
