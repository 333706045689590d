// JpegPicture::loadFromData either yields a picture within the size limits or an empty picture
// with an error text; a loaded picture can be drawn scaled.

#include "FuzzEntries.h"

#include "JpegPicture.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdio>

namespace FuzzEntries {

int jpeg(const std::uint8_t* data, std::size_t size)
{
    // fromRawData wraps the fuzzer's bytes without copying, so bytes is only valid during this
    // call.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    JpegPicture picture;
    const bool loaded = picture.loadFromData(bytes);
    if (!loaded) {
        // A refusal must leave the picture empty and give a reason.
        if (!picture.isEmpty() || picture.error().isEmpty())
            fail("a refused picture is not empty or has no error text");
        if (verbose())
            std::fprintf(stderr, "  refused: %s\n", qPrintable(picture.error()));
        return 0;
    }
    if (picture.isEmpty() || !picture.error().isEmpty())
        fail("a loaded picture is empty or has an error text");
    // The pixel count is computed in 64 bits so that width times height cannot overflow before it
    // is compared with maxPixels.
    if (picture.width() <= 0 || picture.height() <= 0 || picture.width() > JpegPicture::maxSide ||
        picture.height() > JpegPicture::maxSide ||
        qint64(picture.width()) * picture.height() > JpegPicture::maxPixels)
        fail("a loaded picture breaks the size limits");
    if (picture.image().format() != QImage::Format_RGB32)
        fail("a loaded picture is not RGB32");

    // A small 7×5 canvas makes both draws scale the picture: once to the whole canvas, once into a
    // 3×2 rectangle.
    QImage canvas(7, 5, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        picture.draw(painter, canvas.rect());
        picture.draw(painter, QRect(1, 1, 3, 2));
    }
    // The copy is taken before garbage is loaded over the original, so the next check catches a
    // copy that loses its pixels along with the original.
    const JpegPicture copy = picture;
    if (picture.loadFromData(QByteArray("not a JPEG")) || !picture.isEmpty())
        fail("loading garbage over a picture did not empty it");
    if (copy.isEmpty())
        fail("a copy lost its pixels when the original loaded something else");
    return 0;
}

} // namespace FuzzEntries
