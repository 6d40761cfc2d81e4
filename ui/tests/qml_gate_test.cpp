// The gate every QML file of the library passes: each file in the resources is compiled and
// instantiated (singletons through their module), with the application container in place as the
// library provides it, and any warning or error the QML engine logs fails the run.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QUrl>
#include <QVariantMap>
#include <memory>
#include <mutex>

#include "ui/kurno_qt_api.h"
#include "ui/qt_app_container.h"

namespace kurno::qt::testing {
namespace {

// Every message of a QML or JavaScript origin, and every warning or worse that names a QML file.
class QmlMessages {
public:
    QmlMessages() {
        instance_ = this;
        previous_ = qInstallMessageHandler(&QmlMessages::handler);
    }
    ~QmlMessages() {
        qInstallMessageHandler(previous_);
        instance_ = nullptr;
    }
    QStringList take() {
        std::lock_guard lock(mutex_);
        QStringList all;
        all.swap(messages_);
        return all;
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        const QString category = QString::fromLatin1(context.category ? context.category : "");
        const bool fromQml =
            category.startsWith(QLatin1String("qml")) || category.startsWith(QLatin1String("js"));
        const bool namesQml = message.contains(QLatin1String(".qml"));
        if (instance_ && type != QtDebugMsg && type != QtInfoMsg && (fromQml || namesQml)) {
            std::lock_guard lock(instance_->mutex_);
            instance_->messages_ << message;
        }
    }
    static inline QmlMessages* instance_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    std::mutex mutex_;
    QStringList messages_;
};

QStringList qmlFilesInResources() {
    QStringList files;
    QDirIterator it(QStringLiteral(":/qml"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

bool isSingleton(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return QString::fromUtf8(file.readAll()).contains(QLatin1String("pragma Singleton"));
}

class QmlGate : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // This program makes its own application, so the container comes without InitQtLib.
        initResources();
        qtBox.store(new QtAppContainer);
        qtBox.load()->createNativeHelpers();
    }

    void SetUp() override {
        engine_ = std::make_unique<QQmlEngine>();
        qtBox.load()->attachToEngine(*engine_);
    }

    // Values for the required properties of the kit's and the controllers' types.
    QVariantMap requiredProperties(const QString& path) {
        QVariantMap values;
        const QString name = QFileInfo(path).completeBaseName();
        if (name == QLatin1String("BasePref")) {
            values[QStringLiteral("valueTypeName")] = QStringLiteral("boolean");
            values[QStringLiteral("currentValueWrapper")] = false;
        } else if (name == QLatin1String("Listener")) {
            values[QStringLiteral("eventName")] = QStringLiteral("gate-event");
            values[QStringLiteral("eventCallback")] = QVariant();
        } else if (name == QLatin1String("DialogOpener")) {
            values[QStringLiteral("dialog")] =
                QVariant::fromValue(helper("import QtQuick\nComponent { Item {} }"));
        } else if (name == QLatin1String("BoolPrefSwitch")) {
            values[QStringLiteral("pref")] =
                QVariant::fromValue(helper("import Controller 1.0\nBoolPref { enabled: false }"));
        } else if (name == QLatin1String("DSTableViewHeaderDelegate")) {
            values[QStringLiteral("text")] = QStringLiteral("Name");
            values[QStringLiteral("width")] = 100.0;
        }
        return values;
    }

    QObject* helper(const char* qml) {
        QQmlComponent component(engine_.get());
        component.setData(QByteArray(qml), QUrl(QStringLiteral("qrc:/gate/helper.qml")));
        QObject* object = component.create();
        if (object) object->setParent(engine_.get());
        return object;
    }

    std::unique_ptr<QQmlEngine> engine_;
};

TEST_F(QmlGate, EveryQmlFileInTheResourcesLoadsWithoutWarnings) {
    const QStringList files = qmlFilesInResources();
    ASSERT_GT(files.size(), 40) << "the resources hold the shell and the kit";
    QmlMessages messages;
    for (const QString& path : files) {
        const QString relative = path.mid(QStringLiteral(":/qml/").size());
        const QString module = relative.section(QLatin1Char('/'), 0, 0);
        const QString type = QFileInfo(path).completeBaseName();
        QQmlComponent component(engine_.get());
        if (isSingleton(path)) {
            const QString use =
                QStringLiteral("import QtQml\nimport %1 1.0\nQtObject { property var touched: %2 }")
                    .arg(module, type);
            component.setData(use.toUtf8(),
                              QUrl(QStringLiteral("qrc:/gate/") + type + QStringLiteral(".qml")));
        } else {
            component.loadUrl(QUrl(QStringLiteral("qrc") + path));
        }
        ASSERT_FALSE(component.isError())
            << relative.toStdString() << ": " << component.errorString().toStdString();
        std::unique_ptr<QObject> object(component.createWithInitialProperties(requiredProperties(path)));
        EXPECT_NE(object, nullptr) << relative.toStdString() << ": " << component.errorString().toStdString();
        // Bindings that run late (timers of zero, deferred font tokens) have their turn.
        QTest::qWait(5);
        object.reset();
        QCoreApplication::processEvents();
        const QStringList logged = messages.take();
        EXPECT_TRUE(logged.isEmpty()) << relative.toStdString() << ":\n" << logged.join('\n').toStdString();
    }
}

}  // namespace
}  // namespace kurno::qt::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
