// The board image: sizing to and drawing of its picture, opacity, centring on its form, the
// recorded layout position, the tour start message, layout loading.

#include "FormReading.h"
#include "JpegPicture.h"
#include "MainFormHarness.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TForm.h"
#include "Types.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Loads a picture from a path and returns it even when loading fails. The warning it then prints
// fails the running test through the rule set in init, so a missing file shows up as a test
// failure.
JpegPicture loadPicture(const QString& path)
{
    JpegPicture picture;
    if (!picture.loadFromFile(path))
        qWarning("cannot load %s: %s", qPrintable(path), qPrintable(picture.error()));
    return picture;
}

// The tests expect this resource to be 600 x 555, so its height over its width gives the aspect
// ratio 555 / 600 = 0.925 checked below.
JpegPicture photograph()
{
    return loadPicture(QStringLiteral(":/board.jpg"));
}

JpegPicture smallPicture() // 16 x 16, mid grey
{
    return loadPicture(QFINDTESTDATA("data/gray.jpg"));
}

// A highlight circle that only records the tour calls made on it.
class CircleProbe : public TBoardHighlight {
    Q_OBJECT
public:
    // Names are appended in the order the overrides run, so a test can compare the whole sequence
    // at once.
    QStringList calls;
    void mouseEnterNotify() override { calls << QStringLiteral("enter"); }
    void click() override { calls << QStringLiteral("click"); }
    void mouseLeaveNotify() override { calls << QStringLiteral("leave"); }
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // The counter is made a child of the watched widget, so it is deleted along with that widget
    // and the tests never delete it themselves.
    explicit PaintCounter(QWidget* watched) : QObject(watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    // Returning false lets every event, paint included, go on to the widget, so counting never
    // changes what is drawn.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// The colour the tests expect wherever no picture covers the image, compared against grabbed
// pixels.
QColor buttonFace()
{
    return toQColor(clBtnFace);
}

} // namespace

class TestBoardImage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newImage();
    void autoSizeTakesThePictureSize_data();
    void autoSizeTakesThePictureSize();
    void stretchFillsTheImage();
    void smallPictureSitsTopLeft();
    void centeredLargerPictureIsClippedEqually_data();
    void centeredLargerPictureIsClippedEqually();
    void transparentPictureIsNotOpaque();
    void noPictureKeepsTheRatio();
    void failedPictureLoadKeepsThePicture();
    void startSetupCallsFirstInOrder_data();
    void startSetupCallsFirstInOrder();
    void startSetupWithoutFirstDoesNothing();
    void centresOnParentOuterSize_data();
    void centresOnParentOuterSize();
    void centresOnMainWindowFrame();
    void designPositionSurvivesRecentring();
    void unchangedSettingQueuesNoRepaint_data();
    void unchangedSettingQueuesNoRepaint();
    void clicksRaiseEvents_data();
    void clicksRaiseEvents();
    void builtByTheMainForm();
    void paletteWorkHeldBackWhileAFormIsBuilt();

private:
    // Owns the parent, and through Qt parenting also the image, so destroying it in cleanup frees
    // both.
    std::unique_ptr<QWidget> m_parent;
    // Not owning: the image belongs to m_parent and this pointer only becomes stale when the
    // parent is reset.
    TBoardImage* m_image = nullptr;
};

// Checks once that both pictures load, so a missing file is reported here rather than as a
// confusing failure in every test.
void TestBoardImage::initTestCase()
{
    QVERIFY(!photograph().isEmpty());
    QVERIFY(!smallPicture().isEmpty());
}

void TestBoardImage::init()
{
    // Any warning fails (moving the image while it paints must stay silent), except the
    // offscreen platform's note about main windows.
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("^(?!This plugin does not support propagateSizeHints)")));
    // An 804 x 640 parent gives the centred position used later: ((804 - 400) / 2, (640 - 370) /
    // 2) = (202, 135) for a 400 x 370 image.
    m_parent = std::make_unique<QWidget>();
    m_parent->resize(804, 640);
    m_image = new TBoardImage(m_parent.get());
    m_image->setObjectName(QStringLiteral("BoardImage1"));
}

void TestBoardImage::cleanup()
{
    // Resetting the parent also deletes the child image, so the pointer is only cleared here and
    // never deleted separately.
    m_parent.reset();
    m_image = nullptr;
}

void TestBoardImage::newImage()
{
    // The defaults of a new image: 105 x 105, aspect ratio 1.0, with auto size, scale and centring
    // on the form on, and no picture, First, menu or saved design position.
    QCOMPARE(m_image->size(), QSize(105, 105));
    QCOMPARE(m_image->aspectRatio(), 1.0);
    QVERIFY(m_image->centerOnForm());
    QVERIFY(m_image->scale());
    QVERIFY(m_image->autoSize());
    QVERIFY(!m_image->center());
    QVERIFY(!m_image->stretch());
    QVERIFY(!m_image->transparent());
    QCOMPARE(m_image->first(), nullptr);
    QCOMPARE(m_image->menu(), nullptr);
    QVERIFY(!m_image->designPosSaved());
    QVERIFY(!m_image->inPaint());
    QVERIFY(!m_image->isOpaque());
    QVERIFY(m_image->picture().isEmpty());
    QVERIFY(!m_image->GetPalette());
}

void TestBoardImage::autoSizeTakesThePictureSize_data()
{
    QTest::addColumn<bool>("throughProperty");
    QTest::newRow("picture assigned") << false;
    QTest::newRow("Picture property naming the resource") << true;
}

void TestBoardImage::autoSizeTakesThePictureSize()
{
    QFETCH(bool, throughProperty);
    // The move comes before the picture is set, so the check below shows that auto size keeps the
    // top-left corner at (12, 34) and only changes the size.
    m_image->move(12, 34);
    if (throughProperty)
        QVERIFY(m_image->setProperty("Picture", QStringLiteral(":/board.jpg")));
    else
        m_image->setPicture(photograph());
    QCOMPARE(m_image->geometry(), QRect(12, 34, 600, 555));
    QCOMPARE(m_image->aspectRatio(), 0.925);
    QVERIFY(m_image->isOpaque());
    QCOMPARE(m_image->PictureRect(), QRect(0, 0, 600, 555));
    // Only the property path records a source; assigning a picture object directly leaves the
    // source empty.
    QCOMPARE(m_image->pictureSource(), throughProperty ? QStringLiteral(":/board.jpg") : QString());
    int w = 1, h = 1;
    // The image overwrites both starting values of 1 with the picture size.
    QVERIFY(m_image->CanAutoSize(w, h));
    QCOMPARE(QSize(w, h), QSize(600, 555));
}

void TestBoardImage::stretchFillsTheImage()
{
    m_image->setAutoSize(false);
    m_image->setGeometry(195, 133, 400, 370);
    m_image->setStretch(true);
    m_image->setPicture(photograph());
    QCOMPARE(m_image->size(), QSize(400, 370));
    QCOMPARE(m_image->PictureRect(), QRect(0, 0, 400, 370));
    QVERIFY(m_image->isOpaque());

    // The grab renders the image, and selected pixels (the corners and the centre) are compared
    // with the photograph scaled separately to 400 x 370.
    const QImage shown = m_image->grab().toImage();
    const QImage expected =
        photograph().image().scaled(400, 370, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (const QPoint& p : {QPoint(0, 0), QPoint(399, 0), QPoint(0, 369), QPoint(399, 369), QPoint(200, 185)})
        QCOMPARE(shown.pixelColor(p), expected.pixelColor(p));
}

void TestBoardImage::smallPictureSitsTopLeft()
{
    m_image->setAutoSize(false);
    m_image->setPicture(smallPicture());
    // With auto size off, the image keeps its default size and the 16 x 16 picture is drawn at the
    // top-left without scaling. It is not opaque because button face shows around the picture.
    QCOMPARE(m_image->size(), QSize(105, 105));
    QCOMPARE(m_image->PictureRect(), QRect(0, 0, 16, 16));
    QVERIFY(!m_image->isOpaque());

    const QImage shown = m_image->grab().toImage();
    QCOMPARE(shown.pixelColor(8, 8), smallPicture().image().pixelColor(8, 8));
    // These points lie just outside the picture or far from it, so all of them must show the
    // background colour.
    for (const QPoint& p : {QPoint(16, 8), QPoint(8, 16), QPoint(104, 104), QPoint(60, 10)})
        QCOMPARE(shown.pixelColor(p), buttonFace());
}

void TestBoardImage::centeredLargerPictureIsClippedEqually_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("offset");
    // The picture is centred by halving the size difference: (400 - 600) / 2 = -100 and (370 -
    // 555) / 2 = -92.5, which becomes -92.
    QTest::newRow("400 x 370") << QSize(400, 370) << QPoint(-100, -92);
    // Odd differences: the halves truncate toward zero.
    QTest::newRow("401 x 372") << QSize(401, 372) << QPoint(-99, -91);
}

void TestBoardImage::centeredLargerPictureIsClippedEqually()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, offset);
    m_image->setAutoSize(false);
    m_image->resize(size);
    m_image->setCenter(true);
    m_image->setPicture(photograph());
    const QRect rect = m_image->PictureRect();
    QCOMPARE(rect, QRect(offset, QSize(600, 555)));
    // Clipping amounts on each side. For 400 x 370: the left clip is 100, the right edge 499 - 399
    // = 100, the top clip 92, and the bottom edge -92 + 554 - 369 = 93. The halves differ by at
    // most 1.
    const int clipLeft = -rect.left(), clipRight = rect.right() - (size.width() - 1);
    const int clipTop = -rect.top(), clipBottom = rect.bottom() - (size.height() - 1);
    QVERIFY(std::abs(clipLeft - clipRight) <= 1);
    QVERIFY(std::abs(clipTop - clipBottom) <= 1);
    QVERIFY(m_image->isOpaque());

    const QImage shown = m_image->grab().toImage();
    // The widget's top-left pixel shows the picture pixel at the negated offset, for example (100,
    // 92) in the first row.
    QCOMPARE(shown.pixelColor(0, 0), photograph().image().pixelColor(-offset));
    QCOMPARE(shown.pixelColor(size.width() - 1, size.height() - 1),
             photograph().image().pixelColor(QPoint(size.width() - 1, size.height() - 1) - offset));
}

void TestBoardImage::transparentPictureIsNotOpaque()
{
    m_image->setAutoSize(false);
    m_image->resize(400, 370);
    m_image->setStretch(true);
    m_image->setPicture(photograph());
    QVERIFY(m_image->isOpaque());
    // The flag is passed on to the picture itself, and a transparent picture makes the image
    // report itself as not opaque.
    m_image->setTransparent(true);
    QVERIFY(m_image->picture().transparent());
    QVERIFY(!m_image->isOpaque());
    m_image->setTransparent(false);
    QVERIFY(!m_image->picture().transparent());
    QVERIFY(m_image->isOpaque());
}

void TestBoardImage::noPictureKeepsTheRatio()
{
    // An empty picture leaves the aspect ratio and size as they were. Below, after the photograph,
    // the ratio stays 0.925 and the size stays 600 x 555, with only the background painted.
    m_image->setPicture(JpegPicture());
    QCOMPARE(m_image->aspectRatio(), 1.0);
    QVERIFY(!m_image->isOpaque());
    QCOMPARE(m_image->size(), QSize(105, 105));

    m_image->setPicture(photograph());
    QVERIFY(m_image->isOpaque());
    m_image->setPicture(JpegPicture());
    QCOMPARE(m_image->aspectRatio(), 0.925);
    QVERIFY(!m_image->isOpaque());
    QCOMPARE(m_image->size(), QSize(600, 555));

    const QImage shown = m_image->grab().toImage();
    for (const QPoint& p : {QPoint(0, 0), QPoint(300, 277), QPoint(599, 554)})
        QCOMPARE(shown.pixelColor(p), buttonFace());
}

void TestBoardImage::failedPictureLoadKeepsThePicture()
{
    QVERIFY(m_image->setProperty("Picture", QStringLiteral(":/board.jpg")));
    // A source that cannot be loaded throws, and the previous source and the 600-pixel-wide
    // picture are kept.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_image->setPictureSource(QStringLiteral(":/no-such.jpg")));
    QCOMPARE(m_image->pictureSource(), QStringLiteral(":/board.jpg"));
    QCOMPARE(m_image->picture().width(), 600);
}

void TestBoardImage::startSetupCallsFirstInOrder_data()
{
    QTest::addColumn<bool>("sendEvent");
    QTest::newRow("startSetup()") << false;
    QTest::newRow("StartSetupEvent sent") << true;
}

void TestBoardImage::startSetupCallsFirstInOrder()
{
    QFETCH(bool, sendEvent);
    CircleProbe circle;
    // Assigning First through the property system must succeed and read back as the same object.
    QVERIFY(m_image->setProperty("First", QVariant::fromValue<TBoardHighlight*>(&circle)));
    QCOMPARE(m_image->first(), &circle);
    if (sendEvent) {
        QEvent event(TBoardImage::StartSetupEvent);
        QVERIFY(QCoreApplication::sendEvent(m_image, &event));
    } else {
        m_image->startSetup();
    }
    // Both paths must play the tour start on First as enter, then click, then leave, in that
    // order.
    QCOMPARE(circle.calls, (QStringList{"enter", "click", "leave"}));
}

void TestBoardImage::startSetupWithoutFirstDoesNothing()
{
    CircleProbe bystander;
    auto* doomed = new CircleProbe;
    m_image->setFirst(doomed);
    // Deleting the object assigned as First makes first() read as null, so neither the event nor
    // the direct call below reaches it.
    delete doomed; // a destroyed First counts as not assigned
    QCOMPARE(m_image->first(), nullptr);

    QEvent event(TBoardImage::StartSetupEvent);
    // Even with no First, the event is still reported as handled.
    QVERIFY(QCoreApplication::sendEvent(m_image, &event));
    m_image->startSetup();
    QVERIFY(bystander.calls.isEmpty());
}

void TestBoardImage::centresOnParentOuterSize_data()
{
    QTest::addColumn<bool>("centerOnForm");
    QTest::addColumn<QPoint>("expected");
    // On: ((804 - 400) / 2, (640 - 370) / 2) = (202, 135). Off: the image stays at its set
    // position (195, 133).
    QTest::newRow("CenterOnForm on") << true << QPoint(202, 135);
    QTest::newRow("CenterOnForm off") << false << QPoint(195, 133);
}

void TestBoardImage::centresOnParentOuterSize()
{
    QFETCH(bool, centerOnForm);
    QFETCH(QPoint, expected);
    // A plain widget inside a window: its own size is its outer size.
    QWidget window;
    window.resize(900, 700);
    auto* parent = new QWidget(&window);
    parent->resize(804, 640);
    auto* image = new TBoardImage(parent);
    image->setAutoSize(false);
    image->setGeometry(195, 133, 400, 370);
    image->setStretch(true);
    image->setCenterOnForm(centerOnForm);
    image->setPicture(photograph());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The design position is saved and the image recentred only after the window has been shown
    // and events have been processed, so both checks poll with QTRY.
    QTRY_VERIFY(image->designPosSaved());
    QTRY_COMPARE(image->pos(), expected);
    // The saved design position is the geometry set before any centring.
    QCOMPARE(QPoint(image->designLeft(), image->designTop()), QPoint(195, 133));
}

void TestBoardImage::centresOnMainWindowFrame()
{
    // In a main window, centring uses the window's outer frame size, not the smaller client widget
    // under the menu bar.
    QMainWindow form;
    form.menuBar()->addMenu(QStringLiteral("&File"));
    auto* client = new QWidget;
    form.setCentralWidget(client);
    auto* image = new TBoardImage(client);
    image->setAutoSize(false);
    image->setGeometry(195, 133, 400, 370);
    image->setStretch(true);
    image->setPicture(photograph());
    form.resize(804, 640);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(client->height() < form.frameGeometry().height()); // the menu bar takes its share
    const QSize outer = form.frameGeometry().size();
    // Frame sizes vary by platform, so the expected position is worked out from the actual frame.
    // The exact (202, 135) is checked only when the frame is exactly 804 x 640.
    const QPoint expected((outer.width() - 400) / 2, (outer.height() - 370) / 2);
    QTRY_COMPARE(image->pos(), expected);
    if (outer == QSize(804, 640))
        QCOMPARE(image->pos(), QPoint(202, 135));
}

void TestBoardImage::designPositionSurvivesRecentring()
{
    m_image->setAutoSize(false);
    m_image->setGeometry(195, 133, 400, 370);
    m_image->setStretch(true);
    m_image->setPicture(photograph());
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent.get()));
    QTRY_COMPARE(m_image->pos(), QPoint(202, 135));

    m_parent->resize(1000, 801);
    // Resizing the parent recentres the image: ((1000 - 400) / 2, (801 - 370) / 2) = (300, 215),
    // with 215.5 truncated.
    QTRY_COMPARE(m_image->pos(), QPoint(300, 215));
    m_parent->resize(804, 640);
    QTRY_COMPARE(m_image->pos(), QPoint(202, 135));
    // After two recentrings the saved design position is still the original (195, 133).
    QCOMPARE(QPoint(m_image->designLeft(), m_image->designTop()), QPoint(195, 133));
}

void TestBoardImage::unchangedSettingQueuesNoRepaint_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<bool>("value");
    QTest::addColumn<bool>("repaints");
    // The current values come from the test setup, which sets Stretch to true, and from the
    // defaults, which are Scale true, Center false and Transparent false. Each property is set
    // once to its current value and once to a changed one.
    QTest::newRow("Stretch set to its current value") << QByteArray("Stretch") << true << false;
    QTest::newRow("Stretch changed") << QByteArray("Stretch") << false << true;
    QTest::newRow("Center set to its current value") << QByteArray("Center") << false << false;
    QTest::newRow("Center changed") << QByteArray("Center") << true << true;
    QTest::newRow("Scale set to its current value") << QByteArray("Scale") << true << false;
    QTest::newRow("Scale changed") << QByteArray("Scale") << false << true;
    QTest::newRow("Transparent set to its current value") << QByteArray("Transparent") << false << false;
    QTest::newRow("Transparent changed") << QByteArray("Transparent") << true << true;
}

void TestBoardImage::unchangedSettingQueuesNoRepaint()
{
    QFETCH(QByteArray, property);
    QFETCH(bool, value);
    QFETCH(bool, repaints);
    m_image->setAutoSize(false);
    m_image->setCenterOnForm(false);
    m_image->setGeometry(195, 133, 400, 370);
    m_image->setStretch(true);
    m_image->setPicture(photograph());
    // A widget apart from the image: its paint marks the end of each round of painting.
    auto* marker = new QWidget(m_parent.get());
    marker->setGeometry(0, 0, 20, 20);
    auto* imagePaints = new PaintCounter(m_image);
    auto* markerPaints = new PaintCounter(marker);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent.get()));
    // Waits for the first round of painting of both widgets before taking the counts.
    QTRY_VERIFY(imagePaints->count > 0 && markerPaints->count > 0);

    const int before = imagePaints->count;
    const int markerBefore = markerPaints->count;
    QVERIFY(m_image->setProperty(property.constData(), value));
    // The marker's repaint is queued after the property change, so once the marker has painted,
    // any repaint the change queued for the image has had its chance to arrive.
    marker->update();
    QTRY_VERIFY(markerPaints->count > markerBefore);
    QCOMPARE(imagePaints->count > before, repaints);
}

void TestBoardImage::clicksRaiseEvents_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("doubleClicks");
    QTest::newRow("click") << false << 1 << 0;
    QTest::newRow("double click") << true << 1 << 1;
}

void TestBoardImage::clicksRaiseEvents()
{
    QFETCH(bool, doubleClick);
    QFETCH(int, clicks);
    QFETCH(int, doubleClicks);
    QSignalSpy clickSpy(m_image, &TBoardImage::clicked);
    QSignalSpy doubleClickSpy(m_image, &TBoardImage::doubleClicked);
    m_image->setCenterOnForm(false);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent.get()));
    // The events a window system delivers for a click, or for a double click.
    const QPoint at(50, 50);
    QList<QEvent::Type> sequence{QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    if (doubleClick)
        sequence << QEvent::MouseButtonDblClick << QEvent::MouseButtonRelease;
    for (QEvent::Type type : sequence) {
        // A release reports no buttons still held, while a press or double click reports the left
        // button held.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, m_image->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        // Events go straight to the image instead of through QTest mouse helpers, so exactly this
        // sequence is delivered.
        QCoreApplication::sendEvent(m_image, &event);
    }
    // Each spy listens to the image's own signal, so the image is their sender.
    QCOMPARE(clickSpy.size(), clicks);
    // A double click yields one clicked, from the first press and release, plus one doubleClicked.
    QCOMPARE(doubleClickSpy.size(), doubleClicks);
}

void TestBoardImage::builtByTheMainForm()
{
    MainFormHarness h;
    TBoardImage* image = h.form->BoardImage1;
    // The comparison with the static meta-object checks the exact class, not a subclass.
    QVERIFY(image->metaObject() == &TBoardImage::staticMetaObject);
    QCOMPARE(image->geometry(), QRect(195, 133, 400, 370));
    QCOMPARE(image->first(), h.form->BaseHighlight);
    QCOMPARE(image->menu(), h.form->MainMenu1);
    QCOMPARE(image->pictureSource(), QStringLiteral(":/board.jpg"));
    QVERIFY(image->isOpaque());
    QCOMPARE(image->aspectRatio(), 0.925);
    // The layout loads Stretch and the board resource, so the picture fills the 400 x 370 image
    // even though the photograph is 600 x 555.
    QCOMPARE(image->PictureRect(), QRect(0, 0, 400, 370));
}

void TestBoardImage::paletteWorkHeldBackWhileAFormIsBuilt()
{
    JpegPicture picture = smallPicture();
    picture.setPaletteModified(true);
    m_image->setPicture(picture);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent.get()));
    // The palette flag survives being shown and painted.
    QVERIFY(m_image->picture().paletteModified());
    {
        // Nested scopes: PaletteChanged reports false while a build is in progress.
        const FormReading::Scope outer;
        const FormReading::Scope inner;
        QVERIFY(!m_image->PaletteChanged());
    }
    {
        const FormReading::Scope reading;
        QVERIFY(!m_image->PaletteChanged());
        // Inside a scope the palette work is deferred, so the flag stays set.
        QVERIFY(m_image->picture().paletteModified()); // held back
    }
    // Destroying the scopes ends form reading, so the next call does the palette work and clears
    // the flag.
    QVERIFY(!FormReading::active());
    QVERIFY(!m_image->PaletteChanged());
    QVERIFY(!m_image->picture().paletteModified()); // a JPEG has no palette to realise
    // Building the main form leaves no scope open.
    MainFormHarness h;
    QVERIFY(!FormReading::active());
}

// Creates the QApplication the widget tests need and runs every private slot.
QTEST_MAIN(TestBoardImage)
#include "test_boardimage.moc"
