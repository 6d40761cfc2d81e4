/*
 * Saves test screenshots as PNG files in an artifacts directory. The directory comes from
 * KURNO_UI_ARTIFACTS, or the working directory when that variable is empty.
 */
#include "ui/tests/artifacts.h"

#include <QDir>
#include <QImage>

#include "ui/tests/x11_window_probe.h"

namespace kurno::qt::testing {

QString artifactPath(const std::string& name) {
    const QString dir = qEnvironmentVariableIsEmpty("KURNO_UI_ARTIFACTS")
                            ? QDir::currentPath()
                            : qEnvironmentVariable("KURNO_UI_ARTIFACTS");
    // mkpath also returns true when the directory already exists, so every call can run it.
    QDir().mkpath(dir);
    return QDir(dir).filePath(QString::fromStdString(name));
}

bool savePng(const Screenshot& shot, const QString& path) {
    // Row by row into the image's own memory: a pixel-by-pixel fill costs seconds under the sanitizers.
    QImage image(shot.width, shot.height, QImage::Format_RGB888);
    for (int y = 0; y < shot.height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < shot.width; ++x) {
            // Pixels are stored row after row, so pixel (x, y) is at y * width + x. For example,
            // (2, 1) in a shot 4 wide is index 6.
            const Rgb& p = shot.pixels[static_cast<size_t>(y * shot.width + x)];
            // Format_RGB888 uses three bytes per pixel in r, g, b order, which is why the offsets
            // are 3 * x.
            line[3 * x] = static_cast<uchar>(p.r);
            line[3 * x + 1] = static_cast<uchar>(p.g);
            line[3 * x + 2] = static_cast<uchar>(p.b);
        }
    }
    return image.save(path, "PNG");
}

}  // namespace kurno::qt::testing
