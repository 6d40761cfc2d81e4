// QML tests of the command protocol (CmdRouter, SettingsApi, JsonCmd, preferences) against the real
// application container: every command the QML side sends goes through the container's C callback
// into a fake host, which answers from HostFixtures through the container's routing.

#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>
#include <QTimer>
#include <QtQuickTest>
#include <nlohmann/json.hpp>

#include "ui/kurno_qt_api.h"
#include "ui/qt_app_container.h"
#include "ui/tests/host_fixtures.h"

namespace kurno::qt::testing {

class FakeHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList sent READ sent NOTIFY sentChanged)

public:
    QStringList sent() const { return sent_; }

    // Routes a host command as the GUI thread does after ExecQtCommand.
    Q_INVOKABLE void exec(const QString& text) { qtBox.load()->execQtCommandText(text); }
    Q_INVOKABLE void clear() {
        sent_.clear();
        fixtures_ = HostFixtures();
        emit sentChanged();
    }
    Q_INVOKABLE void setPreference(const QString& key, const QString& jsonValue) {
        fixtures_.setPreference(key.toStdString(), nlohmann::json::parse(jsonValue.toStdString()));
    }
    Q_INVOKABLE void setReply(const QString& name, const QString& jsonArgs) {
        fixtures_.setReply(name.toStdString(), nlohmann::json::parse(jsonArgs.toStdString()));
    }
    Q_INVOKABLE void setFailure(const QString& name, const QString& jsonArgs) {
        fixtures_.setFailure(name.toStdString(), nlohmann::json::parse(jsonArgs.toStdString()));
    }
    Q_INVOKABLE void hold(const QString& name) { fixtures_.hold(name.toStdString()); }
    // The kept-back replies, in the order their requests came.
    Q_INVOKABLE void releaseHeld() {
        for (const std::string& reply : fixtures_.takeHeld())
            exec(QString::fromStdString(reply));
    }
    Q_INVOKABLE void pushEvent(const QString& name, const QString& jsonArgs) {
        exec(QString::fromStdString(
            settingsEvent(name.toStdString(), nlohmann::json::parse(jsonArgs.toStdString()))));
    }

    static void onCommand(ChromeCommandHandler handler, const char* command) {
        auto* host = static_cast<FakeHost*>(handler);
        host->sent_ << QString::fromUtf8(command);
        emit host->sentChanged();
        if (std::optional<std::string> reply = host->fixtures_.answer(command)) {
            // A browser answers later, from its own thread; here: on the next turn of the loop.
            QTimer::singleShot(0, host, [host, text = QString::fromStdString(*reply)] { host->exec(text); });
        }
    }

signals:
    void sentChanged();

private:
    QStringList sent_;
    HostFixtures fixtures_;
};

class Setup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        // This program makes its own application, so the container comes without InitQtLib.
        initResources();
        if (!qtBox.load()) qtBox.store(new QtAppContainer);
        QtAppContainer* box = qtBox.load();
        box->createNativeHelpers();
        box->attachToEngine(*engine);
        auto* host = new FakeHost;
        host->setParent(engine);
        SetChromeCommandCallback(host, &FakeHost::onCommand);
        engine->rootContext()->setContextProperty(QStringLiteral("hostFake"), host);
    }
};

}  // namespace kurno::qt::testing

QUICK_TEST_MAIN_WITH_SETUP(kurno_ui_qml, kurno::qt::testing::Setup)

#include "qml_protocol_test.moc"
