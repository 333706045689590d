#pragma once
// A decoded JPEG picture (baseline or progressive) drawn scaled into a rectangle.
//
// Decoding goes straight through libjpeg. Broken input never ends the program: load functions
// return false and error() holds libjpeg's own message. A stream that merely lacks its end
// marker is accepted with a warning; a stream cut off before all image data arrived is not.
// The picture is a value: copies share pixels until one of them loads something else.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

class JpegPicture {
public:
    // Larger pictures are refused before any pixel memory is taken.
    static constexpr int maxSide = 16384;
    static constexpr qint64 maxPixels = qint64(8192) * 8192;

    JpegPicture() = default;

    // On failure the picture is left empty.
    bool loadFromData(const QByteArray& data);
    bool loadFromFile(const QString& fileName);
    void clear();

    QString error() const { return m_error; }
    // The first warning of the last successful load, e.g. "Premature end of JPEG file".
    QString warning() const { return m_warning; }

    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    bool isEmpty() const { return m_size.isEmpty(); }
    // The whole picture (decoded again if a scaled drawing let it go).
    const QImage& image() const;

    // JPEG has no transparency or palette; the flags are only kept for the picture's user.
    bool transparent() const { return m_transparent; }
    void setTransparent(bool transparent) { m_transparent = transparent; }
    bool hasPalette() const { return false; }
    bool paletteModified() const { return m_paletteModified; }
    void setPaletteModified(bool modified) { m_paletteModified = modified; }

    // Draws the picture scaled smoothly into `target`. The scaled copy is kept for the next
    // call with the same size, so repeated paints are a single copy; the whole picture is then
    // let go, and decoded again from the kept data when needed.
    void draw(QPainter& painter, const QRect& target) const;

private:
    bool fail(const QString& message);

    mutable QImage m_image; // the whole picture, while needed
    QSize m_size{0, 0};
    QByteArray m_data; // the encoded picture, to decode again
    QString m_error;
    QString m_warning;
    bool m_transparent = false;
    bool m_paletteModified = false;
    mutable QImage m_scaled;
};
