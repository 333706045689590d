// Route the widget mouse helpers through the window, as real input arrives: implicit grab,
// double-click synthesis and enabled checks all take part.
#define QTEST_QPA_MOUSE_HANDLING

#include "TRadioPanel.h"
#include "TTwoJumper.h"
#include "Types.h"

#include <QAccessible>
#include <QEvent>
#include <QMetaProperty>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <memory>

using Orientation = TTwoJumper::TOrientationType;

namespace {

// A half-open box (x1, y1)-(x2, y2) as a QRect.
QRect box(int x1, int y1, int x2, int y2)
{
    // QRect's bottom-right is inclusive, so the far edge is pulled in by one: box(1, 1, 33, 17)
    // covers x 1..32 and y 1..16.
    return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
}

// Where pixel (x, y) of a dw x dh canonical drawing lands in the turned picture.
QPoint turn(QPoint p, Orientation o, int dw, int dh)
{
    // Rotates inside a dw x dh drawing. With 34 x 18, otDown sends (0, 0) to (33, 17), otLeft
    // sends it to (0, 33) and otRight to (17, 0); the turned picture is 18 x 34 for otLeft and
    // otRight.
    switch (o) {
    case TTwoJumper::otUp:
        return p;
    case TTwoJumper::otDown:
        return {dw - 1 - p.x(), dh - 1 - p.y()};
    case TTwoJumper::otLeft:
        return {p.y(), dw - 1 - p.x()};
    case TTwoJumper::otRight:
        return {dh - 1 - p.y(), p.x()};
    }
    // A value outside the four enumerators leaves the point unturned.
    return p;
}

QRect turn(const QRect& r, Orientation o, int dw, int dh)
{
    const QPoint a = turn(r.topLeft(), o, dw, dh);
    const QPoint b = turn(r.bottomRight(), o, dw, dh);
    // A turn can swap which corner is top-left, so the box is rebuilt from min and max. For box(1,
    // 1, 33, 17) turned left with dw 34, (1, 1) goes to (1, 32) and (32, 16) to (16, 1), giving
    // (1, 1)-(16, 32).
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// Bounding rectangle of the pixels of one colour inside `within`.
QRect extentOf(const QImage& image, QRgb colour, const QRect& within)
{
    // Starts as a null rectangle; uniting with a null rectangle yields the other, so a colour that
    // never appears leaves it null.
    QRect extent;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (image.pixel(x, y) == colour)
                extent |= QRect(x, y, 1, 1);
    return extent;
}

// Counts exact RGB matches only, so the image must be in a format whose pixels compare equal to
// qRgb values.
int countOf(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the paint still reach the glyph; the filter only counts.
        return false;
    }
};

// The background the tests expect wherever no option-panel colour applies.
const QRgb kButtonFace = qRgb(240, 240, 240);

// Records who sent each click and the glyph's state at that moment, as a form's handler sees them.
class ClickRecorder : public QObject {
    Q_OBJECT
public:
    QList<QObject*> senders;
    QList<bool> closedSeen;

public slots:
    void record()
    {
        senders << sender();
        // closed() is read inside the slot, capturing the state at emission; the clicks test
        // expects the toggle to have happened already.
        closedSeen << static_cast<TTwoJumper*>(sender())->closed();
    }
};

} // namespace

// Must fail the glyph's exact class test for its parent.
class DerivedPanel : public TRadioPanel {
    Q_OBJECT
public:
    using TRadioPanel::TRadioPanel;
};

class TestTwoJumper : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaults();
    void geometry_data();
    void geometry();
    void borderAndColours_data();
    void borderAndColours();
    void background_data();
    void background();
    void backgroundFollowsPanelColour();
    void clicks_data();
    void clicks();
    void unchangedValueQueuesNoRepaint_data();
    void unchangedValueQueuesNoRepaint();
    void axisChange_data();
    void axisChange();
    void zeroSizePaintsNothing_data();
    void zeroSizePaintsNothing();
    void closedNotifies();
    void accessibility();

private:
    // Owns the glyph through parenting; resetting host in cleanup deletes both, and glyph is
    // cleared to match.
    std::unique_ptr<QWidget> host;
    TTwoJumper* glyph = nullptr;
};

void TestTwoJumper::init()
{
    // init runs before each test function and before each data row, so every row starts from a
    // fresh default glyph.
    host = std::make_unique<QWidget>();
    host->resize(120, 80);
    glyph = new TTwoJumper(host.get());
    glyph->move(10, 10);
}

void TestTwoJumper::cleanup()
{
    host.reset();
    glyph = nullptr;
}

void TestTwoJumper::defaults()
{
    QCOMPARE(glyph->size(), QSize(34, 18));
    QCOMPARE(glyph->closed(), false);
    QCOMPARE(glyph->baseColor(), clGray);
    QCOMPARE(glyph->pinColor(), clYellow);
    QCOMPARE(glyph->jumperColor(), clMaroon);
    QCOMPARE(glyph->orientation(), TTwoJumper::otUp);
    QCOMPARE(glyph->borderStyle(), TTwoJumper::TBorderStyle::bsSingle);
    QVERIFY(!glyph->paintedOnce());
    QVERIFY(glyph->isCheckable());
    QCOMPARE(glyph->isChecked(), glyph->closed());
    QCOMPARE(glyph->focusPolicy(), Qt::NoFocus);

    const QMetaObject* mo = glyph->metaObject();
    QStringList names;
    // Starting at propertyOffset lists only the glyph class's own properties, in declaration
    // order.
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        names << QString::fromLatin1(mo->property(i).name());
    QCOMPARE(names,
             (QStringList{"Closed", "BaseColor", "PinColor", "JumperColor", "Orientation", "BorderStyle"}));
    QVERIFY(mo->property(mo->indexOfProperty("Closed")).hasNotifySignal());
    // The orientation enum must occupy a single byte.
    QCOMPARE(sizeof(TTwoJumper::TOrientationType), std::size_t(1));
}

void TestTwoJumper::geometry_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QSize>("drawing"); // DW x DH
    QTest::addColumn<QRect>("baseBox"); // canonical coordinates
    QTest::addColumn<QRect>("firstPin");
    QTest::addColumn<QRect>("secondPin");

    const QRect base34 = box(1, 1, 33, 17);
    // Pins are 6 x 6 boxes on the 34 x 18 drawing; the 32 x 16 drawing shifts everything up and
    // left by one.
    const QRect pin34a = box(8, 6, 14, 12);
    const QRect pin34b = box(20, 6, 26, 12);
    const QRect base32 = box(1, 1, 31, 15);
    const QRect pin32a = box(7, 5, 13, 11);
    const QRect pin32b = box(19, 5, 25, 11);

    struct Row {
        const char* name;
        QSize size;
        Orientation o;
        bool closed;
    };
    const Row rows34[] = {
        {"34x18 up open", {34, 18}, TTwoJumper::otUp, false},
        {"34x18 up closed", {34, 18}, TTwoJumper::otUp, true},
        {"34x18 down open", {34, 18}, TTwoJumper::otDown, false},
        {"18x34 left open", {18, 34}, TTwoJumper::otLeft, false},
        {"18x34 left closed", {18, 34}, TTwoJumper::otLeft, true},
        {"18x34 right open", {18, 34}, TTwoJumper::otRight, false},
    };
    // Rows for turned glyphs use the same canonical drawing; turn maps it onto the 18 x 34
    // picture.
    for (const Row& r : rows34)
        QTest::newRow(r.name) << r.size << r.o << r.closed << QSize(34, 18) << base34 << pin34a << pin34b;
    const Row rows32[] = {
        {"32x16 up open", {32, 16}, TTwoJumper::otUp, false},
        {"32x16 up closed", {32, 16}, TTwoJumper::otUp, true},
        {"32x16 down closed", {32, 16}, TTwoJumper::otDown, true},
        {"16x32 right open", {16, 32}, TTwoJumper::otRight, false},
        {"16x32 left closed", {16, 32}, TTwoJumper::otLeft, true},
    };
    for (const Row& r : rows32)
        QTest::newRow(r.name) << r.size << r.o << r.closed << QSize(32, 16) << base32 << pin32a << pin32b;
}

void TestTwoJumper::geometry()
{
    QFETCH(QSize, size);
    QFETCH(Orientation, orientation);
    QFETCH(bool, closed);
    QFETCH(QSize, drawing);
    QFETCH(QRect, baseBox);
    QFETCH(QRect, firstPin);
    QFETCH(QRect, secondPin);

    glyph->resize(size);
    glyph->setOrientation(orientation);
    glyph->setClosed(closed);
    // RGB32 gives opaque pixels that compare equal to qRgb values and to outImage.
    const QImage shot = glyph->grab().toImage().convertToFormat(QImage::Format_RGB32);

    QCOMPARE(glyph->size(), size);
    QCOMPARE(shot.size(), size);
    QCOMPARE(shot, glyph->outImage());

    const int dw = drawing.width();
    const int dh = drawing.height();
    const QRgb black = qRgb(0, 0, 0);
    // Closed fills with the default jumper colour, maroon; open fills with the default base
    // colour, gray.
    const QRgb fill = closed ? qRgb(128, 0, 0) : qRgb(128, 128, 128);
    const QRgb pin = qRgb(255, 255, 0);
    // Reads a pixel given in canonical drawing coordinates, turned into the picture's own.
    auto at = [&](int x, int y) { return shot.pixel(turn(QPoint(x, y), orientation, dw, dh)); };

    // The outline spans exactly the base (open) or the whole drawing (closed).
    const QRect outlineBox = closed ? QRect(0, 0, dw, dh) : baseBox;
    // A closed glyph is outlined across the whole drawing; an open one only around the base, one
    // pixel in from the edge.
    QCOMPARE(extentOf(shot, black, shot.rect()), turn(outlineBox, orientation, dw, dh));

    // Box edges halfway along each side: outside, outline, inside.
    const int midX = (outlineBox.left() + outlineBox.right()) / 2;
    const int midY = dh / 2;
    QCOMPARE(at(outlineBox.left(), midY), black);
    QCOMPARE(at(outlineBox.left() + 1, midY), fill);
    QCOMPARE(at(outlineBox.right(), midY), black);
    QCOMPARE(at(outlineBox.right() - 1, midY), fill);
    QCOMPARE(at(midX, outlineBox.top()), black);
    QCOMPARE(at(midX, outlineBox.top() + 1), fill);
    QCOMPARE(at(midX, outlineBox.bottom()), black);
    QCOMPARE(at(midX, outlineBox.bottom() - 1), fill);
    if (!closed) {
        // An open glyph leaves a one-pixel margin of background, and the base's corner pixel is
        // background because the corners are rounded.
        QCOMPARE(at(outlineBox.left() - 1, midY), kButtonFace);
        QCOMPARE(at(outlineBox.right() + 1, midY), kButtonFace);
        QCOMPARE(at(midX, outlineBox.top() - 1), kButtonFace);
        QCOMPARE(at(midX, outlineBox.bottom() + 1), kButtonFace);
        QCOMPARE(at(outlineBox.left(), outlineBox.top()), kButtonFace); // rounded corner
        QCOMPARE(at(0, 0), kButtonFace);
    } else {
        // A closed glyph's outline reaches the drawing's corners, so they are black.
        QCOMPARE(at(0, 0), black);
        QCOMPARE(at(dw - 1, dh - 1), black);
    }

    // Pins: exactly within their boxes, touching every side, centre filled, corners not.
    QCOMPARE(countOf(shot, pin), countOf(shot.copy(turn(firstPin, orientation, dw, dh)), pin) +
                                     countOf(shot.copy(turn(secondPin, orientation, dw, dh)), pin));
    for (const QRect& p : {firstPin, secondPin}) {
        const QRect turned = turn(p, orientation, dw, dh);
        QCOMPARE(extentOf(shot, pin, turned), turned);
        // A 6 x 6 box spanning x 8..13 has centre x 10, so centre and centre + 1 are the two
        // middle pixels.
        QCOMPARE(at(p.center().x(), p.center().y()), pin);
        QCOMPARE(at(p.center().x() + 1, p.center().y() + 1), pin);
        // The box's corner pixel is fill, so pins are drawn with rounded corners, yet they still
        // touch each side.
        QCOMPARE(at(p.left(), p.top()), fill);
        QCOMPARE(at(p.left() - 1, p.center().y()), fill);
        QCOMPARE(at(p.right() + 1, p.center().y()), fill);
    }

    // The first pin sits at the bottom when turned left, at the top when turned right.
    const QRect first = turn(firstPin, orientation, dw, dh);
    const QRect second = turn(secondPin, orientation, dw, dh);
    // Turning left maps x to dw - 1 - x on the vertical axis: for a 34-wide drawing the first pin
    // (x 8..13) lands at y 20..25, below the second (y 8..13).
    if (orientation == TTwoJumper::otLeft)
        QVERIFY(first.top() > second.top());
    if (orientation == TTwoJumper::otRight)
        QVERIFY(first.top() < second.top());
}

void TestTwoJumper::borderAndColours_data()
{
    QTest::addColumn<bool>("closed");
    QTest::addColumn<TTwoJumper::TBorderStyle>("border");
    QTest::addColumn<QRgb>("outline");

    // Base 0x112233, cap 0x445566, pins 0x778899 (0x00BBGGRR).
    const QRgb base = qRgb(0x33, 0x22, 0x11);
    // Colours are passed as 0x00BBGGRR, so 0x445566 turns into red 0x66, green 0x55, blue 0x44.
    const QRgb cap = qRgb(0x66, 0x55, 0x44);
    QTest::newRow("open, single border: black outline")
        << false << TTwoJumper::TBorderStyle::bsSingle << qRgb(0, 0, 0);
    QTest::newRow("open, no border: outline in base colour")
        << false << TTwoJumper::TBorderStyle::bsNone << base;
    QTest::newRow("closed, single border: black outline")
        << true << TTwoJumper::TBorderStyle::bsSingle << qRgb(0, 0, 0);
    QTest::newRow("closed, no border: outline in cap colour")
        << true << TTwoJumper::TBorderStyle::bsNone << cap;
}

void TestTwoJumper::borderAndColours()
{
    QFETCH(bool, closed);
    QFETCH(TTwoJumper::TBorderStyle, border);
    QFETCH(QRgb, outline);

    glyph->setBaseColor(0x112233);
    glyph->setJumperColor(0x445566);
    glyph->setPinColor(0x778899);
    glyph->setClosed(closed);
    glyph->setBorderStyle(border);
    const QImage shot = glyph->grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QRgb fill = closed ? qRgb(0x66, 0x55, 0x44) : qRgb(0x33, 0x22, 0x11);
    // An open glyph's outline is one pixel in from the edge; a closed glyph's lies on the edge
    // itself.
    const int edge = closed ? 0 : 1;
    // Left, top and bottom outline pixels at the middle of each side of the 34 x 18 glyph.
    QCOMPARE(shot.pixel(edge, 9), outline);
    QCOMPARE(shot.pixel(17, edge), outline);
    QCOMPARE(shot.pixel(17, 17 - edge), outline);
    QCOMPARE(shot.pixel(edge + 1, 9), fill);
    // (11, 9) lies inside the first pin (x 8..13, y 6..11), so it shows the pin colour 0x778899.
    QCOMPARE(shot.pixel(11, 9), qRgb(0x99, 0x88, 0x77));
    if (border == TTwoJumper::TBorderStyle::bsNone)
        QCOMPARE(countOf(shot, qRgb(0, 0, 0)), 0);
}

void TestTwoJumper::background_data()
{
    QTest::addColumn<QString>("parentKind");
    QTest::addColumn<quint32>("parentColour");
    QTest::addColumn<QRgb>("expected");

    // 0x00FF00 is green in 0x00BBGGRR order; clBtnFace as the panel colour still yields the button
    // face.
    QTest::newRow("option panel: its colour") << "panel" << quint32(0x00FF00) << qRgb(0, 255, 0);
    QTest::newRow("option panel, default colour: button face")
        << "panel" << quint32(clBtnFace) << kButtonFace;
    // A class derived from TRadioPanel gets the button face even with a green colour.
    QTest::newRow("derived panel: button face") << "derived" << quint32(0x00FF00) << kButtonFace;
    QTest::newRow("plain widget: button face") << "widget" << quint32(0) << kButtonFace;
}

void TestTwoJumper::background()
{
    QFETCH(QString, parentKind);
    QFETCH(quint32, parentColour);
    QFETCH(QRgb, expected);

    QWidget* parent = host.get();
    if (parentKind == "panel" || parentKind == "derived") {
        auto* panel = parentKind == "panel" ? new TRadioPanel(host.get()) : new DerivedPanel(host.get());
        panel->setColor(parentColour);
        parent = panel;
    }
    // Reparenting makes grab paint the background the glyph takes from its new parent.
    glyph->setParent(parent);
    const QImage shot = glyph->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.pixel(0, 0), expected);
    QCOMPARE(shot.pixel(33, 17), expected);
    // Two corners and the top-edge margin, all outside the base.
    QCOMPARE(shot.pixel(17, 0), expected);
}

void TestTwoJumper::backgroundFollowsPanelColour()
{
    auto* panel = new TRadioPanel(host.get());
    panel->setColor(0x00FF00);
    glyph->setParent(panel);
    glyph->move(10, 10);
    panel->show();
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    // QTRY waits for a real paint to refresh outImage, which a grab alone does not prove.
    QTRY_COMPARE(glyph->outImage().pixel(0, 0), qRgb(0, 255, 0));

    // 0xFF0000 is blue in 0x00BBGGRR order; the glyph is expected to repaint with the new colour
    // without being told.
    panel->setColor(0xFF0000); // blue
    QTRY_COMPARE(glyph->outImage().pixel(0, 0), qRgb(0, 0, 255));
    QCOMPARE(glyph->grab().toImage().pixel(0, 0), qRgb(0, 0, 255));
}

enum class Gesture { Click, RightClick, ReleaseOutside, DoubleClick, ProgramClick };
// Registering the enum lets it serve as a data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Gesture)

void TestTwoJumper::clicks_data()
{
    QTest::addColumn<bool>("initiallyClosed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("closedAfter");

    QTest::newRow("click on open glyph closes it") << false << true << Gesture::Click << 1 << true;
    QTest::newRow("click on closed glyph opens it") << true << true << Gesture::Click << 1 << false;
    QTest::newRow("right click is no click") << false << true << Gesture::RightClick << 0 << false;
    QTest::newRow("press released outside is no click")
        << false << true << Gesture::ReleaseOutside << 0 << false;
    // A double click is expected to toggle once and report one click, not two.
    QTest::newRow("double click toggles once") << false << true << Gesture::DoubleClick << 1 << true;
    QTest::newRow("disabled glyph ignores a click") << false << false << Gesture::Click << 0 << false;
    QTest::newRow("disabled glyph ignores a double click")
        << true << false << Gesture::DoubleClick << 0 << true;
    QTest::newRow("click() from code") << false << true << Gesture::ProgramClick << 1 << true;
}

void TestTwoJumper::clicks()
{
    QFETCH(bool, initiallyClosed);
    QFETCH(bool, enabled);
    QFETCH(Gesture, gesture);
    QFETCH(int, clicks);
    QFETCH(bool, closedAfter);

    glyph->setClosed(initiallyClosed);
    glyph->setEnabled(enabled);
    ClickRecorder recorder; // Closed as each OnClick handler saw it
    connect(glyph, &TTwoJumper::clicked, &recorder, &ClickRecorder::record);
    QSignalSpy clickedSpy(glyph, &TTwoJumper::clicked);
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));

    // The centre of the default 34 x 18 glyph.
    const QPoint inside(17, 9);
    switch (gesture) {
    case Gesture::Click:
        QTest::mouseClick(glyph, Qt::LeftButton, {}, inside);
        break;
    case Gesture::RightClick:
        QTest::mouseClick(glyph, Qt::RightButton, {}, inside);
        break;
    case Gesture::ReleaseOutside:
        QTest::mousePress(glyph, Qt::LeftButton, {}, inside);
        // x 60 is outside the 34-wide glyph; the press's implicit grab still delivers the release
        // to it, and it must not count as a click.
        QTest::mouseRelease(glyph, Qt::LeftButton, {}, QPoint(60, 9));
        break;
    case Gesture::DoubleClick:
        QTest::mouseDClick(glyph, Qt::LeftButton, {}, inside);
        break;
    case Gesture::ProgramClick:
        glyph->click();
        break;
    }

    QCOMPARE(recorder.closedSeen.size(), clicks);
    QCOMPARE(clickedSpy.size(), clicks);
    QCOMPARE(glyph->closed(), closedAfter);
    // std::as_const keeps the range-for from detaching the lists.
    for (bool state : std::as_const(recorder.closedSeen))
        QCOMPARE(state, closedAfter);
    for (QObject* sender : std::as_const(recorder.senders))
        QCOMPARE(sender, glyph);
    for (const QList<QVariant>& args : std::as_const(clickedSpy))
        QCOMPARE(args.at(0).toBool(), closedAfter);
}

void TestTwoJumper::unchangedValueQueuesNoRepaint_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("otherValue");

    QTest::newRow("Closed") << QByteArray("Closed") << QVariant(true);
    QTest::newRow("BaseColor") << QByteArray("BaseColor") << QVariant(quint32(0x123456));
    QTest::newRow("PinColor") << QByteArray("PinColor") << QVariant(quint32(0x123456));
    QTest::newRow("JumperColor") << QByteArray("JumperColor") << QVariant(quint32(0x123456));
    // otDown keeps the axis, so this row tests the repaint without a size swap.
    QTest::newRow("Orientation") << QByteArray("Orientation") << QVariant::fromValue(TTwoJumper::otDown);
    QTest::newRow("BorderStyle") << QByteArray("BorderStyle")
                                 << QVariant::fromValue(TTwoJumper::TBorderStyle::bsNone);
}

void TestTwoJumper::unchangedValueQueuesNoRepaint()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, otherValue);

    PaintCounter counter;
    glyph->installEventFilter(&counter);
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    QTRY_VERIFY(glyph->paintedOnce());
    // Flushes leftover paint events so they are not counted against the unchanged assignment.
    QCoreApplication::processEvents();

    counter.paints = 0;
    // Writing the current value back through the property system must succeed yet queue no
    // repaint.
    QVERIFY(glyph->setProperty(property.constData(), glyph->property(property.constData())));
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 0);

    QVERIFY(glyph->setProperty(property.constData(), otherValue));
    QTRY_VERIFY(counter.paints > 0);
    QCOMPARE(glyph->property(property.constData()), otherValue);
}

void TestTwoJumper::axisChange_data()
{
    QTest::addColumn<bool>("paintedFirst");
    QTest::addColumn<QList<Orientation>>("steps");
    QTest::addColumn<QSize>("expected");

    using T = TTwoJumper;
    // An orientation change only records the new orientation; the size swap waits for the next
    // paint and happens only if the glyph has painted before.
    QTest::newRow("up to left after a paint swaps") << true << QList<Orientation>{T::otLeft} << QSize(18, 34);
    QTest::newRow("up to right after a paint swaps")
        << true << QList<Orientation>{T::otRight} << QSize(18, 34);
    QTest::newRow("up to down keeps the size") << true << QList<Orientation>{T::otDown} << QSize(34, 18);
    // Several steps between two paints give at most one swap, even when they end on the starting
    // axis.
    QTest::newRow("left and back to up swaps once")
        << true << QList<Orientation>{T::otLeft, T::otUp} << QSize(18, 34);
    QTest::newRow("left then right swaps once")
        << true << QList<Orientation>{T::otLeft, T::otRight} << QSize(18, 34);
    QTest::newRow("up to left before the first paint keeps the size")
        << false << QList<Orientation>{T::otLeft} << QSize(34, 18);
}

void TestTwoJumper::axisChange()
{
    QFETCH(bool, paintedFirst);
    QFETCH(QList<Orientation>, steps);
    QFETCH(QSize, expected);

    PaintCounter counter;
    glyph->installEventFilter(&counter);
    if (paintedFirst) {
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        QTRY_VERIFY(glyph->paintedOnce());
        QCOMPARE(glyph->size(), QSize(34, 18));
    }
    for (Orientation o : steps)
        glyph->setOrientation(o);
    QCOMPARE(glyph->size(), QSize(34, 18)); // nothing happens before the next paint

    counter.paints = 0;
    // For painted-first rows the host is already visible and showing it again is harmless; for the
    // other row this is the first paint.
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    QTRY_VERIFY(counter.paints > 0);
    QTRY_COMPARE(glyph->size(), expected);
    // The picture catches up at the new size, and no further swap follows.
    QTRY_COMPARE(glyph->outImage().size(), expected);
    // repaint paints at once; the size must stay, so a second paint brings no further swap.
    glyph->repaint();
    QCOMPARE(glyph->size(), expected);
    QCOMPARE(glyph->grab().toImage().convertToFormat(QImage::Format_RGB32), glyph->outImage());
}

void TestTwoJumper::zeroSizePaintsNothing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Orientation>("orientation");

    QTest::newRow("zero width") << QSize(0, 18) << TTwoJumper::otUp;
    QTest::newRow("zero height") << QSize(34, 0) << TTwoJumper::otDown;
    QTest::newRow("zero width turned") << QSize(0, 34) << TTwoJumper::otLeft;
    QTest::newRow("zero both") << QSize(0, 0) << TTwoJumper::otRight;
}

void TestTwoJumper::zeroSizePaintsNothing()
{
    QFETCH(QSize, size);
    QFETCH(Orientation, orientation);

    glyph->setOrientation(orientation);
    glyph->resize(size);
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));

    // A paint event sent directly reaches the glyph although a zero-size widget would not be
    // painted by the platform.
    QPaintEvent paint(QRect(0, 0, 34, 34)); // delivered even though the platform would not
    QCoreApplication::sendEvent(glyph, &paint);
    QVERIFY(glyph->grab().isNull());
    // A zero-size paint leaves paintedOnce false and outImage null, and therefore cannot trigger
    // an axis swap either.
    QVERIFY(!glyph->paintedOnce());
    QVERIFY(glyph->outImage().isNull());
    QCOMPARE(glyph->size(), size);
}

void TestTwoJumper::closedNotifies()
{
    QSignalSpy spy(glyph, &TTwoJumper::closedChanged);
    glyph->setClosed(false); // unchanged
    QCOMPARE(spy.size(), 0);
    glyph->setClosed(true);
    // Setting through the property system with the current value emits nothing, just like the
    // setter.
    glyph->setProperty("Closed", true); // unchanged
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);

    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    // A real click toggles and notifies with the new value, false.
    QTest::mouseClick(glyph, Qt::LeftButton, {}, glyph->rect().center());
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
}

// A screen reader reads the glyph as a check box named after its jumper, checked when fitted.
void TestTwoJumper::accessibility()
{
    glyph->setObjectName(QStringLiteral("BaseJumper4A"));
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(glyph);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::CheckBox);
    // With no accessible name set, the reader falls back to the object name.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("BaseJumper4A")); // until the form names it
    QVERIFY(iface->state().checkable);
    QVERIFY(!iface->state().checked);
    QVERIFY(!iface->state().focusable);

    glyph->setAccessibleName(QStringLiteral("A4"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("A4"));
    // Once an accessible name is set, renaming the object no longer changes what is read.
    glyph->setObjectName(QStringLiteral("Renamed")); // a name given by the form stays
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("A4"));

    glyph->setClosed(true);
    QVERIFY(iface->state().checked);
    QTest::mouseClick(glyph, Qt::LeftButton, {}, glyph->rect().center());
    QVERIFY(!glyph->closed());
    QVERIFY(!iface->state().checked);

    // Toggling it through the accessibility interface is a click like any other.
    QSignalSpy clickedSpy(glyph, &TTwoJumper::clicked);
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // The toggle action goes through the same click path, so clicked fires and the glyph closes.
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(clickedSpy.size(), 1);
    QVERIFY(glyph->closed());
    QVERIFY(iface->state().checked);

    // Disabling removes the toggle action, and invoking it anyway changes nothing while the state
    // is still read.
    glyph->setEnabled(false); // still read, no longer pressed
    QVERIFY(!actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(clickedSpy.size(), 1);
    QVERIFY(iface->state().checked);
}

QTEST_MAIN(TestTwoJumper)
#include "test_twojumper.moc"
