#pragma once
// Images the host sends as base64 text, served to QML under the provider id "passcode"
// (image://passcode/<id>).

#include <QImage>
#include <QMap>
#include <QQuickImageProvider>
#include <QString>
#include <optional>

namespace kurno::qt {

class ImageProvider : public QQuickImageProvider {
    Q_OBJECT

public:
    ImageProvider();

    Q_INVOKABLE bool hasImage(QString id) const;
    Q_INVOKABLE void addImage(QString id, QImage img);
    Q_INVOKABLE void addImageFromBase64(QString id, QString base64);

    // The stored image, or the default one for an unknown id. The requested size is not applied.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    static std::optional<QImage> base64ToImage(const QString& base64);

signals:
    void newImage(QString id);

private:
    QMap<QString, QImage> mImagesMap;
    QImage mDefaultImage;
};

}  // namespace kurno::qt
