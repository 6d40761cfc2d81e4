#pragma once
// The single application container: owns Qt's application, the QML engine and the native helpers;
// routes the host's commands, sends the QML side's commands to the host, forwards Qt's log messages
// to the host, and keeps the localisation table, theme and version text the host supplies.

#include <QtQml/qqmlregistration.h>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "ui/qt_enums.h"
#include "ui/settings_controller.h"
#include "ui/tools/image_provider.h"

class QGuiApplication;
class QQmlApplicationEngine;
class QQmlEngine;
class QWindow;
// The type registration describes every method to QML, so moc needs the types the methods take.
Q_MOC_INCLUDE(<QWindow>)

namespace kurno::qt {

class ChromeWindowTools;

// In QML only its enumeration is visible by type name (module AppContainer); the container itself is
// the context property "qtApp".
class QtAppContainer : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(BuildType)
    QML_UNCREATABLE("Only enums")
    Q_PROPERTY(kurno::qt::SettingsController* settings READ settings CONSTANT)
    Q_PROPERTY(QString themeName READ themeName NOTIFY themeNameChanged)
    Q_PROPERTY(QString versionName READ versionName NOTIFY versionNameChanged)
    Q_PROPERTY(kurno::qt::ImageProvider* passcodeImageProvider READ passcodeImageProvider CONSTANT)
    Q_PROPERTY(bool builtWithQt6 READ builtWithQt6 CONSTANT)
    Q_PROPERTY(int buildYear READ buildYear CONSTANT)
    Q_PROPERTY(BuildType buildType READ buildType CONSTANT)
    Q_PROPERTY(bool developerBuild READ developerBuild CONSTANT)

public:
    enum BuildType {
        RELEASE = 0,
        DEBUG = 1,
        CHECKED = 2,
        UNKNOWN = 3,
    };
    Q_ENUM(BuildType)

    static constexpr const char* passcodeImgProviderId = "passcode";

    explicit QtAppContainer(QObject* parent = nullptr);
    ~QtAppContainer() override;

    // A host may create the container on any thread, long before the GUI thread exists. A new container
    // leaves its creating thread: for the application's thread when there is one, else for no thread
    // until startQtApp pulls it onto the GUI thread, where its timers, signals and QML bindings live.
    void leaveCreatingThread();

    // Set-up, before the application exists.
    void setArgcArgv(int count, char** vector);
    void setChromeCommandCallback(ChromeCommandHandler handler, ChromeCommandCallback callback);
    static void setLogCallback(LogCallback logCallback);
    static void setLogCategories(const char* rules);

    // Creates the application on the calling thread; false when one exists already.
    bool startQtApp();
    bool hasApplication() const { return app_.load() != nullptr; }
    // Builds the engine, loads the root QML and schedules the "qtEventLoopStarted" notice.
    void startQmlEngine();
    int runEventLoop();
    void exitQtApp();
    // Runs work on the application's thread, after the work posted before it. Dropped without an
    // application, or when the container is gone by the time it runs.
    void postToGuiThread(std::function<void(QtAppContainer&)> work);

    // Routing of the host's commands (GUI thread).
    void execQtCommandText(const QString& text);
    void execQtCommand(const QJsonObject& command);
    void showSettingsWindow();

    // Pieces of startQmlEngine, also used to give a test engine the same view of the container.
    void createNativeHelpers();
    void attachToEngine(QQmlEngine& engine);

    // Qt message handler that forwards to the host's log callback.
    static void logProcessing(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static LogLevel toLogLevel(QtMsgType type);

    SettingsController* settings() const { return settingsController_.get(); }
    QString themeName() const { return mThemeName; }
    QString versionName() const { return mVersionName; }
    ImageProvider* passcodeImageProvider() const { return imageProvider_; }
    bool builtWithQt6() const { return true; }
    int buildYear() const { return 2026; }
    BuildType buildType() const { return CHECKED; }
    bool developerBuild() const { return true; }
    bool isShuttingDown() const { return shutting_down_; }
    QQmlApplicationEngine* qmlEngine() const { return engine_.get(); }

    Q_INVOKABLE QRect windowFrameGeometry(QString parent_hwnd);
    Q_INVOKABLE void setParentForWindow(QString qmlWindowObjectName, QString parent_hwnd);
    Q_INVOKABLE void removeParentForWindow(QString qmlWindowObjectName, QString parent_hwnd);
    Q_INVOKABLE void sendChromeCommand(QString receiver, QJsonObject data);
    Q_INVOKABLE bool isResourceExist(QString filePath) const;
    Q_INVOKABLE QString i18n(QString key) const;
    Q_INVOKABLE void applyNativeTheme(QWindow* window);
    // The frame of the window's transient parent as the X server reports it (Qt's wrappers of foreign
    // windows report an empty geometry on X11); an empty rectangle without a parent.
    Q_INVOKABLE QRect transientParentFrame(QWindow* window) const;

    void setParentForWindow(QString qmlWindowObjectName, uintptr_t parent_hwnd);

signals:
    void eventLoopStarted();
    void themeNameChanged();
    void versionNameChanged();
    void loadSettingsSignal();
    void execQtCommandOnQmlSide(QString receiver, QJsonObject command);

private:
    void execCommonCommand(const QJsonObject& data);
    void setVersion(const QJsonArray& args);
    void setUiTheme(const QJsonArray& args);
    void setLocalizationStrings(const QJsonArray& args);
    void announceEventLoopStarted();
    void adoptCurrentThread();

    // The handler and its callback change together: a command must never reach a new callback with an
    // old handler, or the reverse.
    struct CommandSink {
        ChromeCommandHandler handler = nullptr;
        ChromeCommandCallback callback = nullptr;
    };
    CommandSink commandSink() const;

    int argc = 1;
    char firstArg[14] = "firstArgument";
    char* firstArgv_[2] = {firstArg, nullptr};
    char** argv = firstArgv_;
    // Read by the host's threads and by Qt's logging on any thread.
    static std::atomic<LogCallback> chromiumLogCallback;
    mutable std::mutex commandSinkMutex_;
    CommandSink commandSink_;
    QString mThemeName = QStringLiteral("light");
    QString mVersionName;
    QMap<QString, QString> localizationMap;
    // Never released: the host keeps the library loaded until its process ends.
    std::atomic<QGuiApplication*> app_{nullptr};
    std::unique_ptr<QQmlApplicationEngine> engine_;
    std::unique_ptr<ChromeWindowTools> chromeWindowTools;
    std::unique_ptr<SettingsController> settingsController_;
    ImageProvider* imageProvider_ = nullptr;  // owned by the engine it is registered with
    bool shutting_down_ = false;
};

// The process-wide container: null until InitQtLib creates it; never released.
extern std::atomic<QtAppContainer*> qtBox;

}  // namespace kurno::qt
