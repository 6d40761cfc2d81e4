/*
 * Checks ImageProvider's decode failures and the single warning each one logs, replacement under
 * one id with a newImage signal per stored image, the default image for an unknown id, and that a
 * failed update keeps the earlier image. The images are built in the test as PNG and encoded to
 * base64.
 */
#include "ui/tools/image_provider.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QSignalSpy>

#include "ui/tests/log_capture.h"

namespace kurno::qt {
namespace {

using testing::LogCapture;

QString pngBase64(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    // Filled with one colour, so any pixel can be compared with it.
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Base64 output is plain ASCII, so Latin-1 conversion keeps it unchanged.
    return QString::fromLatin1(bytes.toBase64());
}

TEST(ImageProvider, Base64ThatGivesNoImageLogsWhy) {
    struct Case {
        QString text;
        QString warning;
    };
    const Case cases[] = {
        {"", "Empty base64"},
        {"!!!!", "Failed to decode base64"},
        {QString::fromLatin1(QByteArray("not an image at all").toBase64()),
         "Failed to load image from base64"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(ImageProvider::base64ToImage(c.text).has_value()) << c.text.toStdString();
        // Exactly one warning per case, naming the step that failed.
        EXPECT_EQ(log.texts(), QStringList{c.warning});
    }
}

TEST(ImageProvider, StoresDecodedImagesAndAnnouncesEachOne) {
    ImageProvider provider;
    QSignalSpy added(&provider, &ImageProvider::newImage);
    provider.addImageFromBase64("background", pngBase64({4, 3}, Qt::red));
    // The same id twice: the second image replaces the first, and both emit newImage.
    provider.addImageFromBase64("background", pngBase64({2, 2}, Qt::blue));
    EXPECT_TRUE(provider.hasImage("background"));
    ASSERT_EQ(added.count(), 2);
    EXPECT_EQ(added[1][0].toString(), "background");

    // Starts at -7 by -7 so any write by requestImage would show.
    QSize size(-7, -7);
    const QImage image = provider.requestImage("background", &size, QSize(100, 100));
    EXPECT_EQ(image.size(), QSize(2, 2)) << "the later image replaces the earlier; no scaling";
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(size, QSize(-7, -7)) << "the size out-parameter is left alone";
}

TEST(ImageProvider, UnknownIdGetsTheDefaultImage) {
    ImageProvider provider;
    QSize size;
    const QImage image = provider.requestImage("never-added", &size, QSize());
    EXPECT_FALSE(image.isNull()) << "the default image is an embedded resource";
    EXPECT_FALSE(provider.hasImage("never-added"));
}

TEST(ImageProvider, UndecodableImageKeepsTheEarlierOneAndLogsTwice) {
    ImageProvider provider;
    provider.addImageFromBase64("background", pngBase64({4, 3}, Qt::red));
    // Attached after the first add, so only the failing call is counted.
    QSignalSpy added(&provider, &ImageProvider::newImage);
    LogCapture log;
    provider.addImageFromBase64("background", QString::fromLatin1(QByteArray("garbage").toBase64()));
    // base64ToImage logs first, then addImageFromBase64 logs again with the id.
    EXPECT_EQ(log.texts(), (QStringList{"Failed to load image from base64",
                                        "Failed to load image from base64 for id: background"}));
    EXPECT_EQ(added.count(), 0);
    QSize size;
    EXPECT_EQ(provider.requestImage("background", &size, QSize()).size(), QSize(4, 3));
}

}  // namespace
}  // namespace kurno::qt
