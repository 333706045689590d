// The shading of a highlight circle's images, without any widget.

#include "ShadeEllipse.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>

// The rule below must round every product as the shading does.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace {

// Builds an opaque image of one colour, so any pixel the shading changes stands out against the
// fill.
QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A photograph-like image: every channel and the alpha vary from pixel to pixel.
QImage noisy(int w, int h)
{
    // Each state of the 32-bit linear congruential step is stored as a whole ARGB pixel; unsigned
    // overflow wraps, and the fixed seed gives the same image on every run.
    QImage image(w, h, QImage::Format_ARGB32);
    quint32 state = 12345u;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, state);
        }
    }
    return image;
}

// nearbyint follows the default rounding mode, round half to even. The clamp matters when strength
// exceeds 1 and keep turns negative. For component 100, a = 0.08 and tint 255: 92 + 20.4 = 112.4,
// which rounds to 112.
int roundedChannel(int component, float keep, int tint, float a)
{
    return std::clamp(int(std::nearbyint(float(component) * keep + float(tint) * a)), 0, 255);
}

// The shading rule pixel by pixel, with none of the shortcuts (weight maps, tables, vector code).
QImage shadedByTheRule(QImage image, float strength, TColor color, bool glow)
{
    // Maps column 0 to -1 and the last column to 1, so the ellipse touches the middle of each edge
    // and the image corners lie outside it.
    const int maxX = image.width() - 1, maxY = image.height() - 1;
    // The low byte of the tint feeds red, the next byte green, and the third byte blue.
    const int tint[3] = {int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)};
    for (int y = 0; y <= maxY; ++y) {
        const float ny = float(y) * (2.0f / float(maxY)) - 1.0f;
        for (int x = 0; x <= maxX; ++x) {
            const float nx = float(x) * (2.0f / float(maxX)) - 1.0f;
            const float d = nx * nx + ny * ny;
            // Pixels on or outside the ellipse keep their colour and alpha.
            if (d >= 1.0f)
                continue;
            QRgb pixel = image.pixel(x, y);
            float w = 0.16f;
            // 0.5929 is 0.77 squared. The ring therefore spans radii 0.77 up to 1. Its weight
            // peaks at 1 at radius 0.875, falls to 0 at radius 1, and at radius 0.77 is 1 - 8 *
            // 0.105 = 0.16, which joins the inner disc without a step.
            if (d >= 0.5929f) {
                w = 1.0f - 8.0f * std::fabs(std::sqrt(d) - 0.875f);
                if (glow) {
                    // With glow, weights above 1 fold back, and the base colour becomes white with
                    // the alpha kept. At radius 0.875 the weight is 2, folds to 0, and the pixel
                    // ends as pure white.
                    w = 2.0f * w;
                    if (w > 1.0f) {
                        pixel = qRgba(255, 255, 255, qAlpha(pixel));
                        w = 2.0f - w;
                    }
                }
            }
            // a is the tint's share and keep the photo's share. A strength above 1 makes keep
            // negative near the ring, and roundedChannel clamps the result.
            const float a = w * strength;
            const float keep = 1.0f - a;
            image.setPixel(x, y,
                           qRgba(roundedChannel(qRed(pixel), keep, tint[0], a),
                                 roundedChannel(qGreen(pixel), keep, tint[1], a),
                                 roundedChannel(qBlue(pixel), keep, tint[2], a), qAlpha(pixel)));
        }
    }
    return image;
}

} // namespace

class TestShadeEllipse : public QObject {
    Q_OBJECT

private slots:
    void borderKeepsPhotograph();
    void pixelValues_data();
    void pixelValues();
    void degenerateSizesShadeNothing_data();
    void degenerateSizesShadeNothing();
    void wholeImageFollowsTheRule_data();
    void wholeImageFollowsTheRule();
};

// Every edge pixel has a normalised coordinate of exactly -1 or 1, so its squared distance is at
// least 1 and the rule skips it even at full strength with glow.
void TestShadeEllipse::borderKeepsPhotograph()
{
    const QRgb photo = qRgb(40, 80, 120);
    QImage image = filled(18, 40, photo);
    ShadeEllipse(image, 1.0f, clYellow, true);

    for (int x = 0; x < 18; ++x) {
        QCOMPARE(image.pixel(x, 0), photo);
        QCOMPARE(image.pixel(x, 39), photo);
    }
    for (int y = 0; y < 40; ++y) {
        QCOMPARE(image.pixel(0, y), photo);
        QCOMPARE(image.pixel(17, y), photo);
    }
    // The ring itself is drawn: the centre row is tinted near the sides.
    QVERIFY(image.pixel(2, 20) != photo);
    // The centre pixel lies inside the inner disc and is tinted with weight 0.16.
    QVERIFY(image.pixel(9, 20) != photo);
}

void TestShadeEllipse::pixelValues_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QRgb>("photo");
    QTest::addColumn<float>("strength");
    QTest::addColumn<uint>("tint");
    QTest::addColumn<bool>("glow");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("expected");

    // At size 17 a step is 0.125, so (8, 8) is the exact centre, and x of 1 or 15 on row 8 falls
    // on radius 0.875.
    const QRgb grey = qRgb(100, 100, 100);
    // Inner disc: weight 0.16 times the strength.
    QTest::newRow("centre, settings idle")
        << 17 << grey << 0.5f << uint(clYellow) << false << QPoint(8, 8) << qRgb(112, 112, 92);
    // a = 0.04 and keep = 0.96: 96 from the photo plus 10.2 in blue rounds to 106.
    QTest::newRow("centre, options idle")
        << 17 << grey << 0.25f << uint(clBlue) << false << QPoint(8, 8) << qRgb(96, 96, 106);
    // The centre lies in the inner disc, where glow never acts: 84 + 40.8 = 124.8 rounds to 125,
    // and blue stays at 84.
    QTest::newRow("centre, glow keeps inner weight")
        << 17 << grey << 1.0f << uint(clYellow) << true << QPoint(8, 8) << qRgb(125, 125, 84);
    // Radius exactly 0.875: full ring weight; in the glow variant pure white.
    QTest::newRow("ring, glow is white")
        << 17 << grey << 1.0f << uint(clYellow) << true << QPoint(15, 8) << qRgb(255, 255, 255);
    QTest::newRow("ring, glow is white on the left")
        << 17 << grey << 1.0f << uint(clRed) << true << QPoint(1, 8) << qRgb(255, 255, 255);
    QTest::newRow("ring, full weight")
        << 17 << grey << 1.0f << uint(clRed) << false << QPoint(15, 8) << qRgb(255, 0, 0);
    // 0.5 mixes give exact halves: 177.5 -> 178, 178.5 -> 178, 50.5 -> 50.
    QTest::newRow("halves round to even")
        << 17 << qRgb(100, 102, 101) << 0.5f << uint(clYellow) << false << QPoint(8, 1) << qRgb(178, 178, 50);
    // At (2, 2) both coordinates are -0.75, which gives d = 1.125, outside the ellipse.
    QTest::newRow("corner untouched") << 17 << grey << 1.0f << uint(clYellow) << true << QPoint(2, 2) << grey;
}

void TestShadeEllipse::pixelValues()
{
    QFETCH(int, size);
    QFETCH(QRgb, photo);
    QFETCH(float, strength);
    QFETCH(uint, tint);
    QFETCH(bool, glow);
    QFETCH(QPoint, at);
    QFETCH(QRgb, expected);

    QImage image = filled(size, size, photo);
    ShadeEllipse(image, strength, TColor(tint), glow);
    QCOMPARE(QColor(image.pixel(at)), QColor(expected));
}

// Images one pixel across, or with no pixels at all, must come back unchanged.
void TestShadeEllipse::degenerateSizesShadeNothing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("one pixel wide") << QSize(1, 30);
    QTest::newRow("one pixel high") << QSize(30, 1);
    QTest::newRow("single pixel") << QSize(1, 1);
    QTest::newRow("empty") << QSize(0, 0);
    QTest::newRow("zero wide") << QSize(0, 12);
}

void TestShadeEllipse::degenerateSizesShadeNothing()
{
    QFETCH(QSize, size);
    const QRgb photo = qRgb(10, 20, 30);
    QImage image = filled(size.width(), size.height(), photo);
    // An independent copy, so the comparison does not depend on how the shaded image shares its
    // data.
    const QImage before = image.copy();
    ShadeEllipse(image, 1.0f, clYellow, true);
    QCOMPARE(image, before);
}

void TestShadeEllipse::wholeImageFollowsTheRule_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<float>("strength");
    QTest::addColumn<uint>("tint");
    QTest::addColumn<bool>("glow");
    // The circles' own sizes and strengths, an odd tint, a strength past 1 (channels below 0 and
    // above 255 before clamping), and an image too large for the cached weights.
    QTest::newRow("mode circle, idle") << QSize(18, 40) << 0.5f << uint(clYellow) << false;
    QTest::newRow("mode circle, full") << QSize(18, 40) << 1.0f << uint(clYellow) << true;
    QTest::newRow("connector, lit") << QSize(44, 217) << 0.75f << uint(clBlue) << false;
    QTest::newRow("port circle, full") << QSize(84, 84) << 1.0f << uint(clRed) << true;
    QTest::newRow("odd tint") << QSize(40, 21) << 0.3f << uint(0x336699) << false;
    QTest::newRow("over-strong") << QSize(40, 21) << 1.7f << uint(0x336699) << true;
    QTest::newRow("row by row") << QSize(300, 260) << 0.5f << uint(clYellow) << true;
}

void TestShadeEllipse::wholeImageFollowsTheRule()
{
    QFETCH(QSize, size);
    QFETCH(float, strength);
    QFETCH(uint, tint);
    QFETCH(bool, glow);
    // Random alpha in every pixel checks that the shading carries alpha through unchanged.
    const QImage photo = noisy(size.width(), size.height());
    QImage shaded = photo;
    ShadeEllipse(shaded, strength, TColor(tint), glow);
    // The reference takes the photo by value and shades its own image.
    const QImage expected = shadedByTheRule(photo, strength, TColor(tint), glow);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Pixels must match exactly, with no tolerance. The first mismatch stops the test and
            // prints both pixels as 8 hex digits of ARGB.
            if (shaded.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, the rule gives %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(shaded.pixel(x, y), 8, 16, QLatin1Char('0'))
                                     .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'))));
        }
    }
}

// Runs every private slot in order, once for each row of its _data function.
QTEST_MAIN(TestShadeEllipse)
#include "test_shadeellipse.moc"
