// JPEG decoding: the card photograph, other colour spaces, broken input, scaled drawing.

#include "JpegPicture.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray photograph()
{
    return readFile(QFINDTESTDATA("../resources/board.jpg"));
}

// Offset of the first segment with the given marker (0xFFxx), or -1.
qsizetype segmentAt(const QByteArray& jpeg, uchar marker)
{
    // Each segment is two marker bytes followed by a big-endian length that counts its own two
    // bytes but not the marker. For example, length bytes 0x00 0x10 at offset 4 and 5 move the
    // walk from 2 to 2 + 2 + 16 = 20.
    qsizetype at = 2; // past SOI
    // The loop needs all four header bytes in range. It does not check that jpeg[at] is 0xFF and
    // follows only segment lengths, so it is called for markers that come before the first scan's
    // coded data.
    while (at + 4 <= jpeg.size()) {
        if (uchar(jpeg[at + 1]) == marker)
            return at;
        at += 2 + ((uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]));
    }
    return -1;
}

// Returns the offset of the first byte past the segment's header, or -1 when there is no such
// segment. For the start-of-scan marker 0xDA, that is where the scan's entropy-coded data begins.
qsizetype afterSegment(const QByteArray& jpeg, uchar marker)
{
    const qsizetype at = segmentAt(jpeg, marker);
    return at < 0 ? -1 : at + 2 + ((uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]));
}

// Colour distance that tolerates JPEG's rounding.
bool near(QRgb a, QRgb b, int tolerance)
{
    // Alpha is ignored, and each of red, green and blue must lie within the tolerance. With
    // tolerance 6, (134, 122, 128) still counts as near grey 128.
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

class TestJpegPicture : public QObject {
    Q_OBJECT

private slots:
    // A clean decode must leave both error and warning empty. The colour check needs green to beat
    // red and blue by more than 30, which a grey or blank image would fail.
    void decodesThePhotograph()
    {
        const QByteArray data = photograph();
        QVERIFY(!data.isEmpty());
        JpegPicture picture;
        QVERIFY2(picture.loadFromData(data), qPrintable(picture.error()));
        QCOMPARE(picture.width(), 600);
        QCOMPARE(picture.height(), 555);
        QVERIFY(!picture.isEmpty());
        QVERIFY(picture.error().isEmpty());
        QVERIFY(picture.warning().isEmpty());
        // Bare board beside the lower mounting hole: solder-mask green.
        const QColor board = picture.image().pixelColor(60, 500);
        QVERIFY2(board.green() > board.red() + 30 && board.green() > board.blue() + 30,
                 qPrintable(board.name()));
    }

    void loadsFromFile()
    {
        JpegPicture picture;
        QVERIFY2(picture.loadFromFile(QFINDTESTDATA("../resources/board.jpg")), qPrintable(picture.error()));
        QCOMPARE(picture.image().size(), QSize(600, 555));
    }

    void missingFileNamesTheFile()
    {
        JpegPicture picture;
        QVERIFY(!picture.loadFromFile(QStringLiteral("/nonexistent/board.jpg")));
        QVERIFY2(picture.error().contains(QLatin1String("/nonexistent/board.jpg")),
                 qPrintable(picture.error()));
    }

    // /dev/zero never reaches end of file, so this test only finishes if loadFromFile stops at a
    // size limit. It must report "too large" and leave the picture empty.
    void endlessFileIsRefusedWithoutReadingItAll()
    {
        JpegPicture picture;
        QVERIFY(!picture.loadFromFile(QStringLiteral("/dev/zero")));
        QVERIFY2(picture.error().contains(QLatin1String("too large")), qPrintable(picture.error()));
        QVERIFY(picture.isEmpty());
    }

    // Both files are 16 x 16. The pixel at the centre is compared with a tolerance of 6 per
    // channel, since JPEG rounding shifts values slightly.
    void otherColourSpaces_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("grey scale") << QStringLiteral("data/gray.jpg") << qRgb(128, 128, 128);
        QTest::newRow("Adobe CMYK") << QStringLiteral("data/cmyk.jpg") << qRgb(200, 40, 40);
    }

    void otherColourSpaces()
    {
        QFETCH(QString, file);
        QFETCH(QRgb, expected);
        JpegPicture picture;
        QVERIFY2(picture.loadFromFile(QFINDTESTDATA(file)), qPrintable(picture.error()));
        QCOMPARE(picture.image().size(), QSize(16, 16));
        const QRgb got = picture.image().pixel(8, 8);
        QVERIFY2(near(got, expected, 6), qPrintable(QColor(got).name()));
    }

    void brokenInputFails_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        const QByteArray photo = photograph();
        QVERIFY(!photo.isEmpty());

        // The fixed seed 42 keeps the bytes the same on every run. The first byte is forced to
        // 'x', which is 0x78, so the expected message does not depend on the generator.
        QByteArray noise(4096, Qt::Uninitialized);
        QRandomGenerator random(42);
        for (char& c : noise)
            c = char(random.bounded(256));
        noise[0] = 'x';

        // A copy of the photograph whose frame header claims a size the loader must refuse, with a
        // message that names both dimensions.
        QByteArray hugeFrame = photo;
        const qsizetype sof = segmentAt(photo, 0xC2); // progressive frame
        QVERIFY(sof > 0);
        const qsizetype dims = sof + 5; // after marker, length and precision: height, width
        hugeFrame[dims] = char(0x4E);   // 20000 x 20000
        hugeFrame[dims + 1] = char(0x20);
        hugeFrame[dims + 2] = char(0x4E);
        hugeFrame[dims + 3] = char(0x20);

        QByteArray endInside = photo;
        // This is where the first scan's coded data begins.
        const qsizetype firstScan = afterSegment(photo, 0xDA);
        QVERIFY(firstScan > 0);
        // Inserting the end-of-image marker 200 bytes into the first scan's coded data ends the
        // image in the middle of a scan.
        endInside.insert(firstScan + 200, QByteArray::fromHex("ffd9"));

        QTest::newRow("empty") << QByteArray() << QStringLiteral("Empty input file");
        QTest::newRow("random bytes") << noise << QStringLiteral("Not a JPEG file: starts with 0x78");
        QTest::newRow("PNG signature") << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452")
                                       << QStringLiteral("Not a JPEG file: starts with 0x89 0x50");
        QTest::newRow("start marker only")
            << QByteArray::fromHex("ffd8") << QStringLiteral("JPEG datastream contains no image");
        // The row keeps everything up to the end of the first scan header, with no coded data
        // after it.
        QTest::newRow("headers without image data")
            << photo.left(afterSegment(photo, 0xDA)) << QStringLiteral("premature end of data segment");
        QTest::newRow("cut off halfway")
            << photo.left(photo.size() / 2)
            << QStringLiteral("Corrupt JPEG data: premature end of data segment");
        // Only the first of the progressive scans: every byte it has is sound.
        const qsizetype secondScan = photo.indexOf(QByteArray::fromHex("ffda"), firstScan);
        // JPEG byte stuffing keeps 0xFF 0xDA out of coded data, so the next match after the first
        // scan is the second scan's marker.
        QVERIFY(secondScan > firstScan);
        QTest::newRow("cut off between scans")
            << photo.left(secondScan) << QStringLiteral("Premature end of JPEG file");
        QTest::newRow("end marker inside the image data")
            << endInside << QStringLiteral("Corrupt JPEG data: premature end of data segment");
        QTest::newRow("frame of 20000 x 20000")
            << hugeFrame << QStringLiteral("Picture too large: 20000 x 20000 pixels");
    }

    // Each row must fail with a message containing the row's text. A failed load must also leave
    // the picture empty, with zero width and height.
    void brokenInputFails()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        JpegPicture picture;
        QVERIFY(!picture.loadFromData(data));
        QVERIFY2(picture.error().contains(message), qPrintable(picture.error()));
        QVERIFY(picture.isEmpty());
        QCOMPARE(picture.width(), 0);
        QCOMPARE(picture.height(), 0);
    }

    // Dropping only the final end-of-image marker must still decode, unlike the row cut off
    // between scans. The loss shows only as a warning, and the pixels must equal the complete
    // file's decode.
    void missingEndMarkerDecodesWithWarning()
    {
        const QByteArray photo = photograph();
        QVERIFY(photo.endsWith(QByteArray::fromHex("ffd9")));
        JpegPicture whole;
        QVERIFY(whole.loadFromData(photo));

        JpegPicture picture;
        QVERIFY2(picture.loadFromData(photo.chopped(2)), qPrintable(picture.error()));
        QCOMPARE(picture.warning(), QStringLiteral("Premature end of JPEG file"));
        QCOMPARE(picture.image(), whole.image());
    }

    // A failed load after a good one must drop the earlier image. The next good load must then
    // clear the old error.
    void failedLoadEmptiesThePicture()
    {
        JpegPicture picture;
        QVERIFY(picture.loadFromData(photograph()));
        QVERIFY(!picture.loadFromData(QByteArray("not a picture")));
        QVERIFY(picture.isEmpty());
        QVERIFY(picture.loadFromData(photograph()));
        QVERIFY(picture.error().isEmpty());
    }

    // setTransparent changes no pixels: alpha at the board pixel stays 255. The palette-modified
    // flag only echoes its setter, and the photograph reports no palette.
    void flagsAreOnlyStored()
    {
        JpegPicture picture;
        QVERIFY(picture.loadFromData(photograph()));
        QVERIFY(!picture.transparent());
        picture.setTransparent(true);
        QVERIFY(picture.transparent());
        QCOMPARE(picture.image().pixelColor(60, 500).alpha(), 255);
        QVERIFY(!picture.hasPalette());
        QVERIFY(!picture.paletteModified());
        picture.setPaletteModified(true);
        QVERIFY(picture.paletteModified());
    }

    // Against the 600 x 555 photograph, 400 x 370 is two thirds each way. The offset target keeps
    // the picture's size but starts 100 and 50 pixels off the canvas, and the small one lies
    // wholly inside.
    void drawsScaledIntoTheTarget_data()
    {
        QTest::addColumn<QRect>("target");
        QTest::newRow("two thirds") << QRect(0, 0, 400, 370);
        QTest::newRow("own size, offset") << QRect(-100, -50, 600, 555);
        QTest::newRow("small, inside") << QRect(30, 40, 60, 55);
    }

    void drawsScaledIntoTheTarget()
    {
        QFETCH(QRect, target);
        JpegPicture picture;
        QVERIFY(picture.loadFromData(photograph()));
        // The checks below compare exactly, so draw must give the very pixels of a smooth
        // QImage::scaled to the target size, with the aspect ratio ignored.
        const QImage expected =
            picture.image().scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

        // The canvas is the size of the two-thirds target, so that row fills it exactly.
        QImage canvas(400, 370, QImage::Format_RGB32);
        for (int round = 0; round < 2; ++round) { // the second paint uses the kept copy
            // The canvas is refilled each round, so the checked pixels come only from the second
            // paint.
            canvas.fill(Qt::magenta);
            QPainter painter(&canvas);
            picture.draw(painter, target);
        }
        for (const QPoint& p :
             {QPoint(0, 0), QPoint(399, 369), QPoint(200, 185), QPoint(35, 45), QPoint(89, 94)}) {
            // This maps the canvas point into the scaled picture. For target (30, 40, 60, 55),
            // point (89, 94) becomes (59, 54), its last pixel; for the offset target, (0, 0)
            // becomes (100, 50). Points outside the target must keep the magenta fill.
            const QPoint inPicture = p - target.topLeft();
            const QRgb want = target.contains(p) ? expected.pixel(inPicture) : QColor(Qt::magenta).rgb();
            QCOMPARE(QColor(canvas.pixel(p)), QColor(want));
        }
    }

    // A scaled drawing must change neither the picture's image nor its reported size. Drawing
    // afterwards at 600 x 555 must reproduce the original exactly, so a copy kept for one size is
    // not used for another.
    void wholePictureComesBackAfterAScaledDrawing()
    {
        JpegPicture whole;
        QVERIFY(whole.loadFromData(photograph()));
        const QImage expected = whole.image().copy();

        JpegPicture picture;
        QVERIFY(picture.loadFromData(photograph()));
        QImage canvas(400, 370, QImage::Format_RGB32);
        {
            QPainter painter(&canvas);
            picture.draw(painter, canvas.rect());
        }
        QCOMPARE(picture.width(), 600);
        QCOMPARE(picture.height(), 555);
        QCOMPARE(picture.image(), expected);
        // Drawn at its own size afterwards, it is the whole picture again.
        QImage full(600, 555, QImage::Format_RGB32);
        {
            QPainter painter(&full);
            picture.draw(painter, full.rect());
        }
        QCOMPARE(full, expected);
    }

    // Drawing with no image loaded must leave every pixel of the canvas untouched.
    void emptyPictureDrawsNothing()
    {
        JpegPicture picture;
        QImage canvas(20, 20, QImage::Format_RGB32);
        canvas.fill(Qt::magenta);
        QPainter painter(&canvas);
        picture.draw(painter, canvas.rect());
        // The painter is ended before the canvas is read, so all painting is finished.
        painter.end();
        QCOMPARE(canvas.pixelColor(10, 10), QColor(Qt::magenta));
    }
};

QTEST_MAIN(TestJpegPicture)
#include "test_jpegpicture.moc"
