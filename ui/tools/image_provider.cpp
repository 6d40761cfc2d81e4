/*
 * Keeps decoded images in a map keyed by id, filled directly or from base64 text, and serves them
 * to QML through requestImage, falling back to a default image. Each stored image, new or
 * replacing, emits newImage so views can reload that id; a failed decode stores nothing and emits
 * nothing.
 */
#include "ui/tools/image_provider.h"

#include <QByteArray>

namespace kurno::qt {

ImageProvider::ImageProvider()
    : QQuickImageProvider(QQmlImageProviderBase::Image),
      mDefaultImage(QStringLiteral(":/icons/common/dummy.svg")) {}

bool ImageProvider::hasImage(QString id) const {
    return mImagesMap.contains(id);
}

void ImageProvider::addImage(QString id, QImage img) {
    // insert replaces an image already stored under id, and the signal fires either way.
    mImagesMap.insert(id, img);
    emit newImage(id);
}

void ImageProvider::addImageFromBase64(QString id, QString base64) {
    std::optional<QImage> image = base64ToImage(base64);
    if (!image) {
        qWarning().noquote() << "Failed to load image from base64 for id:" << id;
        return;
    }
    addImage(id, *image);
}

QImage ImageProvider::requestImage(const QString& id, QSize* /*size*/, const QSize& /*requestedSize*/) {
    return mImagesMap.value(id, mDefaultImage);
}

std::optional<QImage> ImageProvider::base64ToImage(const QString& base64) {
    if (base64.isEmpty()) {
        qWarning("Empty base64");
        return std::nullopt;
    }
    // fromBase64 skips characters outside the base64 alphabet, so "!!!!" decodes to no bytes and
    // is refused here.
    const QByteArray bytes = QByteArray::fromBase64(base64.toUtf8());
    if (bytes.isEmpty()) {
        qWarning("Failed to decode base64");
        return std::nullopt;
    }
    QImage image;
    // loadFromData detects the format from the bytes; text that decodes but is no image ends here.
    if (!image.loadFromData(bytes)) {
        qWarning("Failed to load image from base64");
        return std::nullopt;
    }
    return image;
}

}  // namespace kurno::qt
