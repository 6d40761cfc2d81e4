// The gates every QML file of the library passes: each file in the resources is compiled and
// instantiated (singletons through their module), with the application container in place as the
// library provides it, and any warning or error the QML engine logs fails the run; and, shown in a
// window with every translation made of markup, each shows the markup as typed and loads nothing.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <QVariantMap>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "ui/kurno_qt_api.h"
#include "ui/qt_app_container.h"
#include "ui/tests/loopback_listener.h"
#include "ui/tests/shown_texts.h"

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

QString readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

bool isSingleton(const QString& path) {
    return readAll(path).contains(QLatin1String("pragma Singleton"));
}

// Every localisation key the QML looks up by name: each quoted text inside an i18n(...) call, so
// both keys of a choice between two count.
QStringList localisationKeys(const QStringList& files) {
    static const QRegularExpression call(QStringLiteral("i18n\\(([^()]*)\\)"));
    static const QRegularExpression quoted(QStringLiteral("\"([A-Za-z0-9_.]+)\""));
    QSet<QString> keys;
    for (const QString& path : files) {
        const QString source = readAll(path);
        for (auto calls = call.globalMatch(source); calls.hasNext();) {
            const QString arguments = calls.next().captured(1);
            for (auto names = quoted.globalMatch(arguments); names.hasNext();)
                keys.insert(names.next().captured(1));
        }
    }
    QStringList sorted(keys.begin(), keys.end());
    sorted.sort();
    return sorted;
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

// The object shown in the window: an item goes into the scene, a pop-up opens over it; a window
// of its own stays as made (its pages are files of their own here).
void showIn(QQuickWindow& window, QObject* object) {
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        item->setParentItem(window.contentItem());
        item->setWidth(window.width());
    } else if (object->metaObject()->indexOfMethod("open()") >= 0 && object->property("parent").isValid()) {
        object->setProperty("parent", QVariant::fromValue(window.contentItem()));
        QMetaObject::invokeMethod(object, "open");
    }
}

// Texts under the object and, for a pop-up, under its own item (header, content and footer).
void collectShown(QObject* object, const QString& marker, std::vector<ShownText>& found) {
    collectTexts(object, marker, found);
    auto* content = object->property("contentItem").value<QQuickItem*>();
    if (content && !qobject_cast<QQuickItem*>(object) && content->parentItem())
        collectTexts(content->parentItem(), marker, found);
}

TEST_F(QmlGate, TranslationsOfMarkupShowAsTypedInEveryPageAndDialogAndLoadNothing) {
    const LoopbackListener listener;
    ASSERT_GT(listener.port(), 0);
    const QString image = QStringLiteral("<img src=\"http://127.0.0.1:%1/x.png\">").arg(listener.port());
    const QStringList files = qmlFilesInResources();
    const QStringList keys = localisationKeys(files);
    ASSERT_GT(keys.size(), 100) << "the pages look up their texts by key";
    QJsonArray strings;
    for (const QString& key : keys)
        strings.append(QJsonObject{{key, image + QStringLiteral("<b>") + key + QStringLiteral("</b>")}});
    qtBox.load()->execQtCommand(
        QJsonObject{{QStringLiteral("receiver"), QStringLiteral("common")},
                    {QStringLiteral("data"),
                     QJsonObject{{QStringLiteral("func_name"), QStringLiteral("setLocalizationStrings")},
                                 {QStringLiteral("args"), strings}}}});

    QQuickWindow window;
    window.resize(1200, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QmlMessages messages;
    const QString marker = QStringLiteral("<img");
    int shownWithMarkup = 0;
    for (const QString& path : files) {
        if (isSingleton(path)) continue;
        const std::string relative = path.mid(QStringLiteral(":/qml/").size()).toStdString();
        QQmlComponent component(engine_.get(), QUrl(QStringLiteral("qrc") + path));
        std::unique_ptr<QObject> object(component.createWithInitialProperties(requiredProperties(path)));
        ASSERT_NE(object, nullptr) << relative << ": " << component.errorString().toStdString();
        showIn(window, object.get());
        // Drawn at least twice: layout, images and late bindings have had their turn.
        QTest::qWait(30);
        std::vector<ShownText> found;
        collectShown(object.get(), marker, found);
        for (const ShownText& shown : found)
            EXPECT_EQ(shown.format, Qt::PlainText) << relative << ": " << shown.text.toStdString();
        shownWithMarkup += found.empty() ? 0 : 1;
        object.reset();
        QCoreApplication::processEvents();
        for (const QString& message : messages.take())
            EXPECT_FALSE(message.contains(QLatin1String("Binding loop")))
                << relative << ": " << message.toStdString();
    }
    EXPECT_GT(shownWithMarkup, 30) << "the pages and dialogs showed the translations";
    EXPECT_FALSE(listener.connectionWithin(std::chrono::milliseconds(500)))
        << "a translation's image was fetched";
}

}  // namespace
}  // namespace kurno::qt::testing
