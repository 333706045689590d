// The shading of a highlight circle's images, without any widget.

#include "ShadeEllipse.h"

#include <QImage>
#include <QTest>

namespace {

QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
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
};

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

    const QRgb grey = qRgb(100, 100, 100);
    // Inner disc: weight 0.16 times the strength.
    QTest::newRow("centre, settings idle")
        << 17 << grey << 0.5f << uint(clYellow) << false << QPoint(8, 8) << qRgb(112, 112, 92);
    QTest::newRow("centre, options idle")
        << 17 << grey << 0.25f << uint(clBlue) << false << QPoint(8, 8) << qRgb(96, 96, 106);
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
    const QImage before = image.copy();
    ShadeEllipse(image, 1.0f, clYellow, true);
    QCOMPARE(image, before);
}

QTEST_MAIN(TestShadeEllipse)
#include "test_shadeellipse.moc"
