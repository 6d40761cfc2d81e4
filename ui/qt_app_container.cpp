/*
 * Implements the process-wide container that creates Qt's application and QML engine on the thread
 * that calls startQtApp, and carries JSON commands both ways between the host and the QML side.
 * Host text enters through execQtCommandText, which parses it and, for the settings receiver,
 * attaches the member order from hostMemberOrder; execQtCommand then routes by receiver to the
 * common handlers, the settings controller or a signal for QML. Outgoing commands leave through
 * sendChromeCommand as compact envelopes handed to the host's handler and callback, which are read
 * as one pair under a mutex. Other threads reach the container through postToGuiThread, and after
 * exitQtApp a flag drops commands in both directions.
 */
#include "ui/qt_app_container.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "ui/host_member_order.h"
#include "ui/json_keys.h"
#include "ui/tools/chrome_window_tools.h"
#include "ui/tools/qt_app_config.h"

namespace kurno::qt {

// The work queued by postToGuiThread reads this again when it runs, so it holds no container
// pointer of its own.
std::atomic<QtAppContainer*> qtBox{nullptr};
std::atomic<LogCallback> QtAppContainer::chromiumLogCallback{nullptr};

namespace {
using json::Cmd;
using json::Key;
using json::Receiver;

// The root QML and its modules come from the embedded resources; the import path lets the root
// file resolve modules under :/qml.
const QString kQmlImportPath = QStringLiteral(":/qml");
const QUrl kRootQml(QStringLiteral("qrc:/qml/Main/Main.qml"));

// Wire names are Latin-1 C strings; each use converts one to a QString for comparing with or
// building JSON members.
QString key(const char* name) {
    return QString::fromLatin1(name);
}
}  // namespace

QtAppContainer::QtAppContainer(QObject* parent) : QObject(parent) {}

QtAppContainer::~QtAppContainer() = default;

// Only stores the pair; startQtApp hands it to QGuiApplication, so a change after the application
// exists has no effect on it.
void QtAppContainer::setArgcArgv(int count, char** vector) {
    argc = count;
    argv = vector;
}

// Replaces handler and callback in one locked assignment so sendChromeCommand sees a matching
// pair; passing nulls, as exitQtApp does, disables sending.
void QtAppContainer::setChromeCommandCallback(ChromeCommandHandler handler, ChromeCommandCallback callback) {
    std::lock_guard lock(commandSinkMutex_);
    commandSink_ = CommandSink{handler, callback};
}

// Returns a copy taken under the lock, so the caller can invoke the callback without holding the
// mutex.
QtAppContainer::CommandSink QtAppContainer::commandSink() const {
    std::lock_guard lock(commandSinkMutex_);
    return commandSink_;
}

// Without an application, moveToThread(nullptr) leaves the object with no thread, so no events
// reach it until adoptCurrentThread pulls it onto the thread that calls startQtApp.
void QtAppContainer::leaveCreatingThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    moveToThread(app ? app->thread() : nullptr);
}

// Called before QGuiApplication is constructed so that the container's timers and queued calls run
// in the loop of the thread that becomes Qt's main thread.
void QtAppContainer::adoptCurrentThread() {
    QThread* current = QThread::currentThread();
    if (thread() != current) moveToThread(current);
}

// The callback is stored before the handler is installed, so the first message after installation
// already reaches it; the previous handler that qInstallMessageHandler returns is discarded.
void QtAppContainer::setLogCallback(LogCallback logCallback) {
    chromiumLogCallback.store(logCallback);
    qInstallMessageHandler(&QtAppContainer::logProcessing);
}

void QtAppContainer::setLogCategories(const char* rules) {
    QtAppConfig::setLogCategories(rules);
}

// Returns false and changes nothing when an application exists. The application is stored only
// after it is fully constructed, so hasApplication and postToGuiThread see it only then; closing
// windows does not quit the loop.
bool QtAppContainer::startQtApp() {
    if (hasApplication()) return false;
    adoptCurrentThread();
    QtAppConfig::preQtAppStart();
    auto* app = new QGuiApplication(argc, argv);
    QGuiApplication::setApplicationName(QString::fromLatin1(QtAppConfig::companyName));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    app_.store(app);
    QtAppConfig::postQtAppStart();
    return true;
}

// Until this runs, settings commands are dropped and the window helpers do nothing or return empty
// rectangles, except transientParentFrame, which falls back to Qt's frame geometry.
void QtAppContainer::createNativeHelpers() {
    chromeWindowTools = std::make_unique<ChromeWindowTools>();
    settingsController_ = std::make_unique<SettingsController>();
}

// Each call registers a new ImageProvider under the passcode id and exposes the container to every
// QML file as qtApp.
void QtAppContainer::attachToEngine(QQmlEngine& engine) {
    engine.addImportPath(kQmlImportPath);
    imageProvider_ = new ImageProvider;
    engine.addImageProvider(QString::fromLatin1(passcodeImgProviderId), imageProvider_);
    engine.rootContext()->setContextProperty(QStringLiteral("qtApp"), this);
}

// The helpers and the context property are in place before the root QML loads, so bindings
// evaluated during load see them. The zero timer fires only once the event loop processes events,
// so the start notice follows RunQtEventLoop.
void QtAppContainer::startQmlEngine() {
    engine_ = std::make_unique<QQmlApplicationEngine>();
    createNativeHelpers();
    attachToEngine(*engine_);
    engine_->load(kRootQml);
    QTimer::singleShot(0, this, &QtAppContainer::announceEventLoopStarted);
}

// The host hears first, then QML; with no callback pair set, the host part only logs "Command
// skipped!".
void QtAppContainer::announceEventLoopStarted() {
    sendChromeCommand(key(Receiver::kCommon),
                      QJsonObject{{key(Key::kFuncName), key(Cmd::kQtEventLoopStarted)}});
    emit eventLoopStarted();
}

// Blocks in exec until exitQtApp calls exit(0) and returns that code.
int QtAppContainer::runEventLoop() {
    if (!hasApplication()) {
        qWarning("RunQtEventLoop: no application; call InitQtLib first");
        return -1;
    }
    return QGuiApplication::exec();
}

// The flag makes execQtCommand and sendChromeCommand drop all later traffic silently; clearing the
// pair also keeps the host's callback from being called, and exit(0) makes a running exec return
// 0.
void QtAppContainer::exitQtApp() {
    shutting_down_ = true;
    setChromeCommandCallback(nullptr, nullptr);
    QGuiApplication::exit(0);
}

// Posts to the application object rather than the container, so the work runs in the application's
// loop even while the container has no thread, in the order it was posted. The work receives the
// container in qtBox when it runs, not necessarily this one; without an application it is dropped.
void QtAppContainer::postToGuiThread(std::function<void(QtAppContainer&)> work) {
    QGuiApplication* app = app_.load();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [work = std::move(work)] {
            if (QtAppContainer* box = qtBox.load()) work(*box);
        },
        Qt::QueuedConnection);
}

// Invalid JSON or a non-object yields an empty command, which then reaches QML with an empty
// receiver. For settings, the raw UTF-8 goes to hostMemberOrder beside the parsed data, because
// QJsonObject sorts members and loses the host's order; a returned order is stored in data under
// the member-order key.
void QtAppContainer::execQtCommandText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QJsonObject command = QJsonDocument::fromJson(utf8).object();
    if (command.value(key(Key::kReceiver)).toString() == key(Receiver::kSettings)) {
        QJsonObject data = command.value(key(Key::kData)).toObject();
        if (std::optional<QJsonArray> order = hostMemberOrder(data, utf8)) {
            data.insert(key(Key::kArgsMemberOrder), *order);
            command.insert(key(Key::kData), data);
        }
    }
    execQtCommand(command);
}

// Every receiver other than common and settings, a missing one included as an empty string, is
// emitted for QML; data that is not an object arrives as an empty object.
void QtAppContainer::execQtCommand(const QJsonObject& command) {
    const QString receiver = command.value(key(Key::kReceiver)).toString();
    const QJsonObject data = command.value(key(Key::kData)).toObject();
    if (shutting_down_) return;
    if (receiver == key(Receiver::kCommon)) {
        execCommonCommand(data);
    } else if (receiver == key(Receiver::kSettings)) {
        if (settingsController_) settingsController_->execQtCommand(data);
    } else {
        emit execQtCommandOnQmlSide(receiver, data);
    }
}

// Unknown names are logged by name only and not passed on to QML.
void QtAppContainer::execCommonCommand(const QJsonObject& data) {
    const QString name = data.value(key(Key::kFuncName)).toString();
    const QJsonArray args = data.value(key(Key::kArgs)).toArray();
    if (name == key(Cmd::kSetVersion)) {
        setVersion(args);
    } else if (name == key(Cmd::kSetUiTheme)) {
        setUiTheme(args);
    } else if (name == key(Cmd::kSetLocalizationStrings)) {
        setLocalizationStrings(args);
    } else {
        // The name only: arguments may carry secrets.
        qInfo() << "Received common command:" << name;
    }
}

// A non-string argument becomes an empty version. The signal fires only on change: "1.2.3" sent
// twice notifies once.
void QtAppContainer::setVersion(const QJsonArray& args) {
    if (args.size() != 1) {
        qWarning("setVersion needs exactly one argument");
        return;
    }
    const QString version = args.at(0).toString();
    if (version == mVersionName) return;
    mVersionName = version;
    emit versionNameChanged();
}

// The default is light, so a first "light" emits nothing; anything else leaves the theme
// unchanged.
void QtAppContainer::setUiTheme(const QJsonArray& args) {
    const QString theme = args.size() == 1 ? args.at(0).toString() : QString();
    if (theme != QLatin1String("light") && theme != QLatin1String("dark")) {
        qWarning("setUiTheme needs one argument, \"light\" or \"dark\"");
        return;
    }
    if (theme == mThemeName) return;
    mThemeName = theme;
    emit themeNameChanged();
}

// Entries merge into the table across calls and a later text for a key replaces the earlier one; a
// non-string value is stored as an empty text.
void QtAppContainer::setLocalizationStrings(const QJsonArray& args) {
    for (const QJsonValue& element : args) {
        const QJsonObject entry = element.toObject();
        if (!element.isObject() || entry.size() != 1) {
            qWarning("setLocalizationStrings: skipped an element that is not an object with one member");
            continue;
        }
        localizationMap.insert(entry.begin().key(), entry.begin().value().toString());
    }
}

// Emits to QML first, then asks the settings controller to show its window when the controller
// exists.
void QtAppContainer::showSettingsWindow() {
    emit loadSettingsSignal();
    if (settingsController_) emit settingsController_->showSettings();
}

// Dropped silently while shutting down. For example receiver "settings" with data {} becomes
// {"data":{},"receiver":"settings"}.
void QtAppContainer::sendChromeCommand(QString receiver, QJsonObject data) {
    if (shutting_down_) return;
    const QJsonObject envelope{{key(Key::kReceiver), receiver}, {key(Key::kData), data}};
    // QJsonObject keeps its members sorted by name, so the text has them in ascending order.
    const QByteArray text = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    // Called outside the lock: the host may set a new callback from inside its callback.
    const CommandSink sink = commandSink();
    // Both halves must be set; a pair with either one null logs critically and sends nothing.
    if (!sink.handler || !sink.callback) {
        qCritical("Command skipped!");
        return;
    }
    // The text lives only during this call; the host must copy what it keeps.
    sink.callback(sink.handler, text.constData());
}

// A missing key logs critically and is returned itself, so an untranslated text shows as its key.
QString QtAppContainer::i18n(QString key) const {
    const auto found = localizationMap.constFind(key);
    if (found != localizationMap.constEnd()) return found.value();
    qCritical("Localization key not found: %s", key.toUtf8().constData());
    return key;
}

// Removes "qrc" and appends ".png", so "qrc:/icons/x" is tested as ":/icons/x.png".
bool QtAppContainer::isResourceExist(QString filePath) const {
    return QFile::exists(filePath.remove(QStringLiteral("qrc")) + QStringLiteral(".png"));
}

// Accepts any window, null included, and does nothing.
void QtAppContainer::applyNativeTheme(QWindow* /*window*/) {}

QRect QtAppContainer::transientParentFrame(QWindow* window) const {
    QWindow* parent = window ? window->transientParent() : nullptr;
    if (!parent) return {};
    if (!chromeWindowTools) return parent->frameGeometry();
    return chromeWindowTools->windowFrameGeometry(static_cast<uintptr_t>(parent->winId()));
}

// An id of 0 from hwndFrom or missing tools gives an empty rectangle.
QRect QtAppContainer::windowFrameGeometry(QString parent_hwnd) {
    const uintptr_t id = ChromeWindowTools::hwndFrom(parent_hwnd);
    if (!id || !chromeWindowTools) return {};
    return chromeWindowTools->windowFrameGeometry(id);
}

// An id of 0 is ignored; otherwise this forwards to the overload that takes a numeric id.
void QtAppContainer::setParentForWindow(QString qmlWindowObjectName, QString parent_hwnd) {
    const uintptr_t id = ChromeWindowTools::hwndFrom(parent_hwnd);
    if (id) setParentForWindow(qmlWindowObjectName, id);
}

void QtAppContainer::setParentForWindow(QString qmlWindowObjectName, uintptr_t parent_hwnd) {
    if (chromeWindowTools)
        chromeWindowTools->setParentForWindow(engine_.get(), qmlWindowObjectName, parent_hwnd);
}

void QtAppContainer::removeParentForWindow(QString qmlWindowObjectName, QString parent_hwnd) {
    const uintptr_t id = ChromeWindowTools::hwndFrom(parent_hwnd);
    if (id && chromeWindowTools)
        chromeWindowTools->removeParentForWindow(engine_.get(), qmlWindowObjectName, id);
}

// A value outside the enumeration falls back to critical.
LogLevel QtAppContainer::toLogLevel(QtMsgType type) {
    switch (type) {
        case QtDebugMsg:
            return QT_LOG_DEBUG;
        case QtInfoMsg:
            return QT_LOG_INFO;
        case QtWarningMsg:
            return QT_LOG_WARNING;
        case QtCriticalMsg:
            return QT_LOG_CRITICAL;
        case QtFatalMsg:
            return QT_LOG_FATAL;
    }
    return QT_LOG_CRITICAL;
}

// Messages are dropped while no callback is stored. The text is converted to the local 8-bit
// encoding and lives only during the call; a context without a file passes an empty string.
void QtAppContainer::logProcessing(QtMsgType type, const QMessageLogContext& context,
                                   const QString& message) {
    LogCallback callback = chromiumLogCallback.load();
    if (!callback) return;
    const QByteArray text = message.toLocal8Bit();
    callback(toLogLevel(type), context.file ? context.file : "", context.line, text.constData());
}

}  // namespace kurno::qt
