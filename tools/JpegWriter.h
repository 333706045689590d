#pragma once
// Writes a picture as a progressive JFIF 1.01 JPEG (8-bit, three components, 72 dpi).

#include <QString>

class QImage;

namespace JpegWriter {

// Returns an empty string on success, otherwise libjpeg's or the file system's message.
QString write(const QImage& image, const QString& fileName, int quality = 90);

} // namespace JpegWriter
