/*
 * Exercises TSetupSupporter, which builds a help window, a technical support window, a header
 * label and, when something is connected to getCardString, an installed-cards window with a File
 * menu entry. Fixture gives each test a visible main form with the supporter as its child and an
 * in-memory registry for the card scan. Most tests call BuildWindows directly; runUntilIdle
 * instead drives the build through the application's idle hook and AppIdle. The help window
 * appears later from a timer, so those checks wait with QTRY. cleanup clears the idle hook and
 * remembered frame sizes so no test's state reaches the next.
 */
#include "Application.h"
#include "FrameExtents.h"
#include "RegistryStore.h"
#include "RichTextProbe.h"
#include "ScriptedMessageService.h"
#include "TBoardImage.h"
#include "TForm.h"
#include "THelpForm.h"
#include "TPCIForm.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"

#include <QAction>
#include <QEventLoop>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QtEndian>
#include <memory>
#include <optional>

namespace {

// Contact text for the supporter; techWindow expects it spliced unchanged into the support memo's
// first paragraph.
const QString kCallHow =
    QStringLiteral("Monday to Friday, 8:00 a.m. to 5:00 p.m. Central Time, at (555) 014-2290");
// Registry key holding NumDevices and PCICommonConfig; cardList writes both there and expects the
// supporter to read them back.
const QString kKey = QStringLiteral("Software\\VORNIX\\TALMOR\\Parameters");
// Line separator techText uses, so joining the memo's lines with it must give techText's result.
const QString crlf = QStringLiteral("\r\n");

// A main form with a supporter configured as the setup program configures it.
struct Fixture {
    // Owns the main form; the supporter below is its child and is destroyed with it.
    std::unique_ptr<TForm> form = std::make_unique<TForm>();
    // Parented to the form, so the built windows and header label can be looked up among the
    // form's children.
    TSetupSupporter* sup = new TSetupSupporter(form.get());
    // Stands in for the system registry; openCount lets a test prove the supporter never opened
    // it.
    InMemoryRegistryStore registry;

    // Sets the same names, card names and multi-port flag as the setup program, so rows that
    // change one setting compare against a known base.
    Fixture()
    {
        form->setObjectName(QStringLiteral("MainForm"));
        form->resize(900, 700);
        sup->setObjectName(QStringLiteral("SetSup"));
        sup->setCompanyName(QStringLiteral("KELDO"));
        sup->setCardNameA(QStringLiteral("TRELLIS-A"));
        sup->setCardNameB(QStringLiteral("TRELLIS-B"));
        sup->setCallHow(kCallHow);
        sup->setMultiPort(true);
        sup->setRegistry(&registry);
        form->show();
    }

    // A "&File" menu holding "&Exit", as the setup program's form has.
    QMenu* addFileMenu(const QString& caption = QStringLiteral("&File"))
    {
        // The menu bar is kept non-native so its geometry can be clicked with QTest on every
        // platform.
        auto* bar = new QMenuBar(form.get());
        bar->setNativeMenuBar(false);
        form->setMenuBar(bar);
        QMenu* file = bar->addMenu(caption);
        file->addAction(QStringLiteral("&Exit"));
        return file;
    }

    // Attaches a handler that leaves every card out.
    void attachEmptyCardHandler()
    {
        // A handler that never writes the text is still a connection, so the supporter builds the
        // card window and help text for cards.
        QObject::connect(sup, &TSetupSupporter::getCardString, sup, [](const quint8*, QString&) {});
    }
};

// The lines of a text view, one entry per line.
QStringList linesOf(const QPlainTextEdit* view)
{
    // Without the empty check, split would turn an empty view into one empty line instead of none.
    const QString text = view->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

bool isCancelButton(const QPushButton* button)
{
    // Reads the dynamic property "cancel" that the windows set on buttons Escape should trigger.
    return button->property("cancel").toBool();
}

// The application's card handler: "Card <device>" for each record, nothing for device 0.
class CardHandler : public QObject {
    Q_OBJECT
public:
    explicit CardHandler(TSetupSupporter* sup) : m_sup(sup) {}
    int called = 0;

public slots:
    // Counts every call, then checks that the supporter itself sent it and that the pointer is the
    // start of a full 64-byte record before it answers.
    void cardString(const quint8* pcc, QString& text)
    {
        ++called;
        if (sender() != m_sup) {
            text = QStringLiteral("wrong sender");
            return;
        }
        // Bytes 2 and 3 of a record hold the device number, little-endian, as record() writes
        // them.
        const quint16 device = qFromLittleEndian<quint16>(pcc + 2);
        // record() fills every byte with the device's low byte before writing the ids, so byte 63
        // matching shows all 64 bytes belong to this record; device 7 gives byte 63 = 7.
        if (pcc[63] != quint8(device & 0xFF))
            text = QStringLiteral("wrong record");
        else if (device != 0)
            text = QStringLiteral("Card %1").arg(device);
    }

private:
    // The supporter this handler expects as sender.
    TSetupSupporter* m_sup;
};

// Runs a real event loop (idle moments come only when it waits) until the idle hook has run.
void runUntilIdle(Fixture& f)
{
    // Idle moments only occur while a real event loop waits, so processEvents alone would never
    // call the hook.
    QEventLoop loop;
    // Hands the idle call on to AppIdle and ends the loop after the first one.
    Application::setOnIdle([&](QObject* sender, bool& done) {
        f.sup->AppIdle(sender, done);
        loop.quit();
    });
    // If the hook never fires, the loop ends after five seconds and the test's later checks fail
    // instead of hanging.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit); // a safety net only
    loop.exec();
}

// Counts the start-of-tour events a board image receives.
class StartSetupCounter : public QObject {
public:
    int count = 0;
    // Returns false so the event still reaches the board image; only the count is observed.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == TBoardImage::StartSetupEvent)
            ++count;
        return false;
    }
};

// Builds one 64-byte card record: vendor at offset 0, device at 2, both little-endian, and every
// other byte set to the device's low byte for CardHandler's check.
QByteArray record(quint16 vendor, quint16 device)
{
    QByteArray r(64, char(device & 0xFF));
    qToLittleEndian(vendor, r.data());
    qToLittleEndian(device, r.data() + 2);
    return r;
}

} // namespace

class TestSetupSupporter : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void defaults();
    void helpText_data();
    void helpText();
    void helpDocumentRendersFormats();
    void roundHalfEven_data();
    void roundHalfEven();
    void scaleToScreen_data();
    void scaleToScreen();
    void helpWindowAtTestScreen();
    void helpWindowCentredByItsFrame_data();
    void helpWindowCentredByItsFrame();
    void techWindow();
    void headerLabel_data();
    void headerLabel();
    void twoIdleMomentsBuildOnce();
    void timerShowsHelpOnce();
    void startWithoutBoardImageOnlyHides();
    void startSendsTheEventToTheFirstBoardImage();
    void escHidesWindow_data();
    void escHidesWindow();

    void noCardHandlerLeavesMenuAndRegistryAlone();
    void cardList_data();
    void cardList();
    void cardListMenuEntry_data();
    void cardListMenuEntry();
    void cardListWindowGeometry();
    void cardListInvalidDataEndsBuild();
};

// Runs after every test function, so a hook or frame size left by one test cannot change the next.
void TestSetupSupporter::cleanup()
{
    Application::clearOnIdle();
    FrameExtents::forgetAll();
}

// A supporter built without a fixture shows the values the setup program gets when a form file
// sets nothing.
void TestSetupSupporter::defaults()
{
    TSetupSupporter sup;
    QCOMPARE(sup.companyName(), QString());
    QCOMPARE(sup.useCardNameB(), false);
    QCOMPARE(sup.multiPort(), false);
    QCOMPARE(sup.channels(), quint8(8));
    QCOMPARE(sup.changeButtons(), true);
    QCOMPARE(sup.bSeries(), true);
    QVERIFY(!sup.timerActive());
    // No windows or label exist before BuildWindows runs.
    QVERIFY(!sup.HelpForm && !sup.TechForm && !sup.HeaderLabel && !sup.PCIForm);
    // Published names, as a form file gives them.
    QVERIFY(sup.setProperty("Channels", QVariant::fromValue<quint8>(3)));
    // Setting a published name through the property system reaches the same value as the setter.
    QCOMPARE(sup.channels(), quint8(3));
    QVERIFY(sup.setProperty("bSeries", false));
}

// Each row toggles one input; firstParagraph and cardName are what the RTF heading and the
// card-list sentence should then contain.
void TestSetupSupporter::helpText_data()
{
    QTest::addColumn<bool>("bSeries");
    QTest::addColumn<bool>("useCardNameB");
    QTest::addColumn<bool>("multiPort");
    QTest::addColumn<bool>("cardHandler");
    QTest::addColumn<QString>("firstParagraph");
    QTest::addColumn<QString>("cardName");

    QTest::newRow("this program") << true << false << true << false << "KELDO TRELLIS-A Series Setup Program"
                                  << "TRELLIS-A";
    QTest::newRow("without Series") << false << false << true << false << "KELDO TRELLIS-A Setup Program"
                                    << "TRELLIS-A";
    QTest::newRow("card name B") << true << true << true << false << "KELDO TRELLIS-B Series Setup Program"
                                 << "TRELLIS-B";
    QTest::newRow("single port") << true << false << false << false << "KELDO TRELLIS-A Series Setup Program"
                                 << "TRELLIS-A";
    QTest::newRow("with card list") << true << false << true << true << "KELDO TRELLIS-A Series Setup Program"
                                    << "TRELLIS-A";
    QTest::newRow("card list, B, single port")
        << true << true << false << true << "KELDO TRELLIS-B Series Setup Program"
        << "TRELLIS-B";
}

void TestSetupSupporter::helpText()
{
    QFETCH(bool, bSeries);
    QFETCH(bool, useCardNameB);
    QFETCH(bool, multiPort);
    QFETCH(bool, cardHandler);
    QFETCH(QString, firstParagraph);
    QFETCH(QString, cardName);

    TSetupSupporter sup;
    sup.setCompanyName(QStringLiteral("KELDO"));
    sup.setCardNameA(QStringLiteral("TRELLIS-A"));
    sup.setCardNameB(QStringLiteral("TRELLIS-B"));
    sup.setBSeries(bSeries);
    sup.setUseCardNameB(useCardNameB);
    sup.setMultiPort(multiPort);
    if (cardHandler)
        connect(&sup, &TSetupSupporter::getCardString, &sup, [](const quint8*, QString&) {});

    // The RTF prologue defines one font and four colours: cf0 white body text, cf1 yellow, cf2
    // blue and cf3 red, which the headings below select.
    QString expected =
        QStringLiteral(
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
            "Verdana;}}{\\colortbl\\red255\\green255\\blue255;\\red255\\green255\\blue64;\\red64\\green64"
            "\\blue255;\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs24\\cf0\r\n") +
        firstParagraph + QStringLiteral("\\par\\par\r\n") +
        QStringLiteral(
            "This program will help you configure the option jumpers and settings associated with this "
            "product. You should have the product in-hand when first using this program.\\par\\par\r\n"
            "{\\cf1\\fs32\\b Yellow circles} provide information on configuring jumpers and "
            "switches.\\par\\par\r\n"
            "{\\cf2\\fs32\\b Blue circles} are informational only. They provide information on standard "
            "and optional features of the product family.\\par\\par\r\n"
            "{\\cf3\\fs32\\b Red circles} handle calibration and types of configuration that require "
            "actually controlling the hardware device. Run this setup program again once the card is "
            "installed. Repeat the {\\cf1 setup circles} (using the same settings) to configure this "
            "program, then perform the {\\cf3 calibration circles}.\\par\\par\r\n"
            "{\\fs32\\b General Tips:} Recommended monitor resolution for this setup program is 1280x960 "
            "or larger. On a lower resolution the screen will get crowded quickly. On a higher "
            "resolution you will probably want to resize these screens larger.\\par\\par\r\n"
            "Mouse over the highlight circles to see configuration or information popups for {\\cf1 "
            "setup}, {\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to make its "
            "popup remain on-screen. You can have all or as many of these popups onscreen at the same "
            "time as you desire.\\par\\par\r\n");
    // The note about setting each port's jumpers is added only for multi-port cards.
    if (multiPort) {
        expected +=
            QStringLiteral("{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  "
                           "the configuration "
                           "options for each port are handled identically; this program only shows the setup "
                           "once, but you need to "
                           "perform this setup for each group of options on your device.\\par\\par\r\n");
    }
    // The card-list hint is added only when something is connected to getCardString, and it names
    // whichever card name useCardNameB picks.
    if (cardHandler) {
        expected +=
            QStringLiteral("To see a list of %1 cards installed, click \"Display %1 Cards Installed\" under "
                           "the File menu.\\par\\par\r\n")
                .arg(cardName);
    }
    // The closing brace ends the RTF group the prologue opened.
    expected += u'}';

    QCOMPARE(sup.helpText(), expected);
}

// Checks the RTF after it is loaded into the help view, not just the source string.
void TestSetupSupporter::helpDocumentRendersFormats()
{
    Fixture f;
    f.sup->BuildWindows();
    const QTextDocument& doc = *f.sup->HelpForm->HelpRich->document();
    QCOMPARE(doc.begin().text(), QStringLiteral("KELDO TRELLIS-A Series Setup Program"));

    // The body's first paragraph is plain text: white, fs24 (half-points) giving 12 pt, and the
    // single font from the font table.
    const auto body = formatOf(doc, QStringLiteral("Setup Program"));
    QVERIFY(body);
    QCOMPARE(body->foreground().color(), QColor(255, 255, 255));
    QCOMPARE(body->fontPointSize(), 12.0);
    QCOMPARE(body->fontFamilies().toStringList(), QStringList{QStringLiteral("Verdana")});

    const struct {
        const char* words;
        QColor colour;
    } headings[] = {{"Yellow circles", QColor(255, 255, 64)},
                    {"Blue circles", QColor(64, 64, 255)},
                    {"Red circles", QColor(255, 64, 64)},
                    {"General Tips:", QColor(255, 255, 255)}};
    // Each bold fs32 heading becomes 16 pt and takes its colour from the cf index; General Tips
    // has none, so it stays white.
    for (const auto& heading : headings) {
        const auto format = formatOf(doc, QString::fromLatin1(heading.words));
        QVERIFY2(format, heading.words);
        QCOMPARE(format->foreground().color(), heading.colour);
        QCOMPARE(format->fontPointSize(), 16.0);
        QCOMPARE(format->fontWeight(), int(QFont::Bold));
    }
    // The in-sentence colour span changes only the colour, not the weight.
    const auto setup = formatOf(doc, QStringLiteral("setup circles"));
    QVERIFY(setup);
    QCOMPARE(setup->foreground().color(), QColor(255, 255, 64));
    QCOMPARE(setup->fontWeight(), int(QFont::Normal));
    // The RTF emdash control word must come out as a real dash character in the plain text.
    QVERIFY(doc.toPlainText().contains(QString::fromUtf8("option group — the configuration")));
    QCOMPARE(f.sup->HelpForm->HelpRich->palette().color(QPalette::Base), QColor(0, 32, 0));
    QVERIFY(f.sup->HelpForm->HelpRich->isReadOnly());
}

// Exact halves go to the even neighbour, including zero and negatives; other values round to
// nearest.
void TestSetupSupporter::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("half down to even") << 2.5 << 2;
    QTest::newRow("half up to even") << 3.5 << 4;
    // 0.5 lies between 0 and 1, and 0 is the even one.
    QTest::newRow("zero and a half") << 0.5 << 0;
    QTest::newRow("negative half") << -2.5 << -2;
    // 780.4 and 780.8 match the unrounded widths at heights 768 and below.
    QTest::newRow("below half") << 780.4 << 780;
    QTest::newRow("above half") << 780.8 << 781;
}

void TestSetupSupporter::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(TSetupSupporter::roundHalfEven(value), expected);
}

// Every row fits a factor of screen height divided by 300, never below 1, applied to 305x138 and
// rounded half to even: 768 gives 305 × 2.56 = 780.8, so 781, and 138 × 2.56 = 353.28, so 353.
void TestSetupSupporter::scaleToScreen_data()
{
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<QSize>("expected");
    // A height of 0 or any height up to 300 keeps the design size unchanged.
    QTest::newRow("no screen") << 0 << QSize(305, 138);
    QTest::newRow("240 never scaled down") << 240 << QSize(305, 138);
    QTest::newRow("300") << 300 << QSize(305, 138);
    QTest::newRow("600") << 600 << QSize(610, 276);
    QTest::newRow("768") << 768 << QSize(781, 353);
    QTest::newRow("960") << 960 << QSize(976, 442);
    QTest::newRow("1024") << 1024 << QSize(1041, 471);
    QTest::newRow("1200") << 1200 << QSize(1220, 552);
}

void TestSetupSupporter::scaleToScreen()
{
    QFETCH(int, screenHeight);
    QFETCH(QSize, expected);
    QCOMPARE(TSetupSupporter::scaleToScreen({305, 138}, screenHeight), expected);
}

// At the test screen's 1024-pixel height the help window scales to 1041x471.
void TestSetupSupporter::helpWindowAtTestScreen()
{
    Fixture f;
    // Far enough from the screen's edges for the wider help window to be centred on it.
    f.form->move(190, 162);
    f.sup->BuildWindows();
    THelpForm* help = f.sup->HelpForm;
    QVERIFY(help);
    QCOMPARE(help->parentWidget(), f.form.get());
    QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
    QVERIFY(help->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The window is shown later by the supporter's timer, so QTRY waits for it.
    QTRY_VERIFY(help->isVisible());

    // 1041x471 is 305x138 scaled by 1024/300.
    QCOMPARE(help->clientSize(), QSize(1041, 471));
    // The text view grew with the window; the buttons kept 8 pixels to the bottom edge and their
    // centres at a third and two thirds of the width.
    QCOMPARE(help->HelpRich->geometry(), QRect(0, 24, 1041, 73 + 333));
    for (QPushButton* button : {help->CloseButton, help->StartButton}) {
        QCOMPARE(button->size(), QSize(73, 25));
        // Bottom edge at 463, so buttons 25 high start at 438, 8 pixels below the text view ending
        // at 430.
        QCOMPARE(button->geometry().bottom() + 1, 471 - 8);
    }
    // Allowing 1 pixel absorbs rounding when the centres are placed at a third and two thirds of
    // 1041.
    QVERIFY(qAbs(help->CloseButton->geometry().center().x() - 1041 / 3) <= 1);
    QVERIFY(qAbs(help->StartButton->geometry().center().x() - 2 * 1041 / 3) <= 1);
    QCOMPARE(help->CloseButton->text(), QStringLiteral("Close"));
    QCOMPARE(help->StartButton->text(), QStringLiteral("Start"));
    QCOMPARE(help->CloseButton->accessibleName(), QStringLiteral("Close"));
    QCOMPARE(help->StartButton->accessibleName(), QStringLiteral("Start"));
    QVERIFY(isCancelButton(help->CloseButton) && isCancelButton(help->StartButton));
    QCOMPARE(help->HelpLabel->text(), QStringLiteral("How to use this program"));
    QCOMPARE(help->HelpLabel->width(), 1041);
    QCOMPARE(help->HelpLabel->font().pointSize(), 12);
    QVERIFY(help->HelpLabel->font().bold());
    // The help window's outer frame is centred on the form's to within 2 pixels.
    QVERIFY((help->frameGeometry().center() - f.form->frameGeometry().center()).manhattanLength() <= 2);
    // The text starts at its beginning.
    QVERIFY(help->HelpRich->verticalScrollBar()->maximum() > 0);
    QCOMPARE(help->HelpRich->verticalScrollBar()->value(), 0);
}

// centred is false where centring on the form would push the help window off the 1280x1024 test
// screen; those rows check only that it stays on the screen.
void TestSetupSupporter::helpWindowCentredByItsFrame_data()
{
    QTest::addColumn<QPoint>("formPlace");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<bool>("centred");

    // A typical titled frame: 22 pixels above the client area and 4 on the other sides.
    const QMargins titled(4, 22, 4, 4);
    QTest::newRow("no frame") << QPoint(190, 162) << QMargins() << true;
    QTest::newRow("a title bar: the frame, not the client area, is centred") << QPoint(190, 162) << titled << true;
    QTest::newRow("form at the top-left corner: kept on the screen") << QPoint(0, 0) << titled << false;
    QTest::newRow("form near the bottom-right corner: kept on the screen") << QPoint(700, 600) << titled << false;
}

void TestSetupSupporter::helpWindowCentredByItsFrame()
{
    QFETCH(QPoint, formPlace);
    QFETCH(QMargins, frame);
    QFETCH(bool, centred);

    // Frame sizes are remembered for the form's kind of window, so the help window gets the same
    // margins.
    Fixture f;
    // Main form and help window are windows of one kind: the same frame for both.
    FrameExtents::rememberForKind(f.form.get(), frame);
    f.form->move(formPlace);
    f.sup->BuildWindows();
    THelpForm* help = f.sup->HelpForm;
    QVERIFY(help);
    QTRY_VERIFY(help->isVisible());
    const QRect screen(0, 0, 1280, 1024);
    // Centring is compared on outer rectangles, frames included, so a title bar shifts the client
    // area down by its own height.
    const QRect formOuter = f.form->geometry().marginsAdded(frame);
    // Shown again and again from the Help menu, it is placed the same way every time.
    for (int showing = 0; showing < 4; ++showing) {
        const QRect outer = help->geometry().marginsAdded(frame);
        QVERIFY2(screen.contains(outer), qPrintable(QStringLiteral("showing %1").arg(showing)));
        if (centred)
            QVERIFY((outer.center() - formOuter.center()).manhattanLength() <= 1);
        // Close only hides the window; the loop reuses the same help form.
        help->CloseButton->click();
        QVERIFY(!help->isVisible());
        help->move(showing * 37, 900 - showing * 50); // wherever the user left it
        help->show();
    }
}

// The support window is built hidden and keeps its design size of 305x122, unscaled.
void TestSetupSupporter::techWindow()
{
    Fixture f;
    f.sup->BuildWindows();
    TTechForm* tech = f.sup->TechForm;
    QVERIFY(tech);
    QVERIFY(!tech->isVisible());
    tech->show();
    QCOMPARE(tech->windowTitle(), QStringLiteral("Technical Support"));
    QVERIFY(tech->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(tech->clientSize(), QSize(305, 122));
    // Memo height 89 leaves 8 pixels above the 25-pixel button at y 97, whose bottom edge meets
    // the window's at 122.
    QCOMPARE(tech->TechMemo->geometry(), QRect(0, 0, 305, 89));
    // x 116 puts the button's centre at 152, about half of 305.
    QCOMPARE(tech->CloseButton->geometry(), QRect(116, 97, 73, 25));
    QVERIFY(tech->TechMemo->isReadOnly());
    QVERIFY(isCancelButton(tech->CloseButton));

    const QStringList lines = {
        QStringLiteral(
            "There are several ways to get technical support. First and fastest is to skim the relevant "
            "sections of the manual. However, some questions require personal assistance, and KELDO stands "
            "ready to provide that help. You can call us ") +
            kCallHow + QStringLiteral(" for any of your product questions."),
        QString(),
        QStringLiteral(
            "In order to provide the best and fastest support possible, we ask that you be at your "
            "computer when you call, and have the KELDO product manual and Software Master CD at hand.")};
    QCOMPARE(linesOf(tech->TechMemo), lines);
    // techText can be called without building a window; its lines are joined with CRLF.
    QCOMPARE(TSetupSupporter::techText(QStringLiteral("KELDO"), kCallHow), lines.join(crlf));

    // Resizing keeps the memo filling the window and the button centred at the bottom.
    tech->setClientSize({405, 222});
    // Layout follows the resize event, so the check waits with QTRY.
    QTRY_COMPARE(tech->TechMemo->geometry(), QRect(0, 0, 405, 189));
    QCOMPARE(tech->CloseButton->geometry().bottom() + 1, 222);
    QVERIFY(qAbs(tech->CloseButton->geometry().center().x() - 405 / 2) <= 1);
}

// The header caption drops "Series" when bSeries is off and takes card name B when useCardNameB is
// on.
void TestSetupSupporter::headerLabel_data()
{
    QTest::addColumn<bool>("bSeries");
    QTest::addColumn<bool>("useCardNameB");
    QTest::addColumn<QString>("caption");
    QTest::newRow("this program") << true << false << "TRELLIS-A Series Setup Program";
    QTest::newRow("without Series") << false << false << "TRELLIS-A Setup Program";
    QTest::newRow("card name B") << true << true << "TRELLIS-B Series Setup Program";
}

void TestSetupSupporter::headerLabel()
{
    QFETCH(bool, bSeries);
    QFETCH(bool, useCardNameB);
    QFETCH(QString, caption);

    Fixture f;
    // Created before BuildWindows, so the check below proves the label is put beneath an existing
    // control, not merely added last.
    auto* panel = new QWidget(f.form->clientArea());
    f.sup->setBSeries(bSeries);
    f.sup->setUseCardNameB(useCardNameB);
    f.sup->BuildWindows();
    QLabel* label = f.sup->HeaderLabel;
    // Beneath the form's other controls.
    QVERIFY(f.form->clientArea()->children().indexOf(label) <
            f.form->clientArea()->children().indexOf(panel));
    QVERIFY(label);
    QCOMPARE(label->objectName(), QStringLiteral("HeaderLabel"));
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->parentWidget(), f.form->clientArea());
    QVERIFY(label->isVisible());
    QCOMPARE(label->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(label->width(), f.form->clientArea()->width());
    QCOMPARE(label->font().pointSize(), 18);
    QVERIFY(label->font().bold());
    QVERIFY(label->alignment().testFlag(Qt::AlignHCenter));

    // The label tracks the client area's width after a resize, and QTRY waits for the layout.
    f.form->setClientSize({1000, 700});
    QTRY_COMPARE(label->width(), 1000);
    // Later property changes leave the built texts alone.
    f.sup->setCardNameA(QStringLiteral("OTHER"));
    QCOMPARE(label->text(), caption);
}

// Builds through the idle hook once, then calls AppIdle again directly to show the build does not
// repeat.
void TestSetupSupporter::twoIdleMomentsBuildOnce()
{
    Fixture f;
    runUntilIdle(f);
    QVERIFY(f.sup->HelpForm);
    // Once the windows are built the supporter removes its idle hook.
    QVERIFY(!Application::hasOnIdle());
    bool done = true;
    f.sup->AppIdle(qApp, done); // a second idle call, however it comes, builds nothing more
    // Lets any posted work from the second call run before counting.
    QCoreApplication::processEvents();
    QCOMPARE(f.form->findChildren<THelpForm*>().size(), 1);
    QCOMPARE(f.form->findChildren<TTechForm*>().size(), 1);
    // Exactly one of each window and one header label prove nothing was built twice.
    QCOMPARE(f.form->findChildren<QLabel*>(QStringLiteral("HeaderLabel"), Qt::FindChildrenRecursively).size(),
             1);
}

// BuildWindows leaves the help window hidden and starts a timer; when it fires, the window shows
// and both the pending flag and the timer are cleared.
void TestSetupSupporter::timerShowsHelpOnce()
{
    Fixture f;
    QVERIFY(!f.sup->timerActive());
    f.sup->BuildWindows();
    QVERIFY(f.sup->helpPending());
    QVERIFY(f.sup->timerActive());
    QVERIFY(!f.sup->HelpForm->isVisible());
    QTRY_VERIFY(f.sup->HelpForm->isVisible());
    QVERIFY(!f.sup->helpPending());
    QVERIFY(!f.sup->timerActive());

    // Close hides it; showing again gives the same window with the same text.
    const QString text = f.sup->HelpForm->HelpRich->toPlainText();
    QTest::mouseClick(f.sup->HelpForm->CloseButton, Qt::LeftButton);
    QVERIFY(!f.sup->HelpForm->isVisible());
    f.sup->HelpForm->show();
    QCOMPARE(f.sup->HelpForm->HelpRich->toPlainText(), text);
}

// With no board image on the form, Start just hides the help window and leaves the form up.
void TestSetupSupporter::startWithoutBoardImageOnlyHides()
{
    Fixture f;
    f.sup->BuildWindows();
    f.sup->HelpForm->show();
    QTest::mouseClick(f.sup->HelpForm->StartButton, Qt::LeftButton);
    QVERIFY(!f.sup->HelpForm->isVisible());
    QVERIFY(f.form->isVisible());
}

// Start sends StartSetupEvent to the first TBoardImage that is a direct child of the client area;
// a deeper one is skipped even though it was created first.
void TestSetupSupporter::startSendsTheEventToTheFirstBoardImage()
{
    Fixture f;
    auto* panel = new QWidget(f.form->clientArea());
    auto* nested = new TBoardImage(panel); // not a direct child of the form
    auto* first = new TBoardImage(f.form->clientArea());
    auto* second = new TBoardImage(f.form->clientArea());
    StartSetupCounter nestedCount, firstCount, secondCount;
    nested->installEventFilter(&nestedCount);
    first->installEventFilter(&firstCount);
    second->installEventFilter(&secondCount);
    f.sup->BuildWindows();
    THelpForm* help = f.sup->HelpForm;
    help->show();

    // Both buttons carry the cancel property, but Escape must act as Close and send no event.
    QTest::keyClick(help, Qt::Key_Escape); // Close, not Start
    QVERIFY(!help->isVisible());
    QCOMPARE(firstCount.count, 0);

    help->show();
    QTest::mouseClick(help->StartButton, Qt::LeftButton);
    QVERIFY(!help->isVisible());
    QCOMPARE(firstCount.count, 1);
    QCOMPARE(secondCount.count, 0);
    QCOMPARE(nestedCount.count, 0);
}

// Each row names one of the three windows, all of which must hide on Escape.
void TestSetupSupporter::escHidesWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("help") << "help";
    QTest::newRow("technical support") << "tech";
    QTest::newRow("installed cards") << "pci";
}

void TestSetupSupporter::escHidesWindow()
{
    QFETCH(QString, window);
    Fixture f;
    // The card window is built only when a handler is connected, so the pci row needs one.
    f.attachEmptyCardHandler();
    f.sup->BuildWindows();
    // All three windows are TForm subclasses, so one pointer serves every row.
    TForm* target = window == QLatin1String("help")   ? static_cast<TForm*>(f.sup->HelpForm.data())
                    : window == QLatin1String("tech") ? static_cast<TForm*>(f.sup->TechForm.data())
                                                      : static_cast<TForm*>(f.sup->PCIForm.data());
    target->show();
    QVERIFY(target->isVisible());
    QTest::keyClick(target, Qt::Key_Escape);
    QVERIFY(!target->isVisible());
    // Escape closes only the small window, never the main form.
    QVERIFY(f.form->isVisible());
}

// Without a getCardString receiver no card window is made, no menu entry is added and the registry
// is never opened, so the header keeps its normal caption.
void TestSetupSupporter::noCardHandlerLeavesMenuAndRegistryAlone()
{
    Fixture f;
    QMenu* file = f.addFileMenu();
    f.sup->BuildWindows();
    QVERIFY(!f.sup->PCIForm);
    QCOMPARE(file->actions().size(), 1);
    QCOMPARE(f.registry.openCount(), 0);
    QCOMPARE(f.sup->HeaderLabel->text(), QStringLiteral("TRELLIS-A Series Setup Program"));
}

// calls is how many times the handler should run: once per record whose vendor matches
// CardVendorID, up to NumDevices, 64 and the whole records actually present.
void TestSetupSupporter::cardList_data()
{
    QTest::addColumn<bool>("keyPresent");
    QTest::addColumn<int>("numDevices");
    QTest::addColumn<QByteArray>("records"); // empty: no PCICommonConfig value
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("calls");

    // Records with this vendor get passed to the handler; any other vendor is skipped without a
    // call.
    const quint16 ours = TSetupSupporter::CardVendorID;
    const QStringList none = {QStringLiteral("No Card Found In Registry")};

    QTest::newRow("ours and another vendor")
        << true << 2 << record(ours, 7) + record(0x8086, 9) << QStringList{"Card 7"} << 1;
    QTest::newRow("two of ours in record order")
        << true << 3 << record(ours, 4) + record(0x10EC, 1) + record(ours, 2)
        << QStringList{"Card 4", "Card 2"} << 2;
    // The handler is called twice but gives empty text for device 0, so nothing is listed.
    QTest::newRow("empty answers only") << true << 2 << record(ours, 0) + record(ours, 0) << none << 2;
    QTest::newRow("no record of ours") << true << 1 << record(0x8086, 7) << none << 0;
    QTest::newRow("no key") << false << 0 << QByteArray() << none << 0;
    // Zero or negative NumDevices scans nothing, even with a valid record present.
    QTest::newRow("NumDevices zero") << true << 0 << record(ours, 7) << none << 0;
    QTest::newRow("NumDevices negative") << true << -3 << record(ours, 7) << none << 0;
    QTest::newRow("PCICommonConfig missing") << true << 2 << QByteArray() << none << 0;

    // 100 matching records with devices 1 to 100; only the first 64 should be scanned and listed.
    QByteArray many;
    QStringList manyLines;
    for (int i = 1; i <= 100; ++i) {
        many += record(ours, quint16(i));
        if (i <= 64)
            manyLines << QStringLiteral("Card %1").arg(i);
    }
    QTest::newRow("NumDevices above 64 scans 64") << true << 100 << many << manyLines << 64;
    // Three devices claimed but only two full records plus 32 bytes stored, so the partial record
    // is never passed on.
    QTest::newRow("short data scans whole records read")
        << true << 3 << record(ours, 5) + record(ours, 6) + QByteArray(32, '\0')
        << QStringList{"Card 5", "Card 6"} << 2;
}

void TestSetupSupporter::cardList()
{
    QFETCH(bool, keyPresent);
    QFETCH(int, numDevices);
    QFETCH(QByteArray, records);
    QFETCH(QStringList, lines);
    QFETCH(int, calls);

    // Leaving the key absent or a value unset gives the no-key and missing-value rows.
    Fixture f;
    if (keyPresent) {
        f.registry.setDWord(kKey, QStringLiteral("NumDevices"), numDevices);
        if (!records.isEmpty())
            f.registry.setBinary(kKey, QStringLiteral("PCICommonConfig"), records);
    }
    CardHandler handler(f.sup);
    connect(f.sup, &TSetupSupporter::getCardString, &handler, &CardHandler::cardString);
    f.sup->BuildWindows();

    QVERIFY(f.sup->PCIForm);
    QVERIFY(f.sup->PCIForm->isVisible());
    QCOMPARE(linesOf(f.sup->PCIForm->PCIMemo), lines);
    QCOMPARE(handler.called, calls);
    // Any listed card keeps the normal header; otherwise the header says no card was found.
    const bool found = lines != QStringList{QStringLiteral("No Card Found In Registry")};
    QCOMPARE(f.sup->HeaderLabel->text(), found ? QStringLiteral("TRELLIS-A Series Setup Program")
                                               : QStringLiteral("No TRELLIS-A Series Card Found"));
    // The card scan does not cancel the help window's timer.
    QVERIFY(f.sup->timerActive()); // the help window still comes
}

// The menu entry is inserted only when the menu caption is exactly "&File": no ampersand or other
// letter case means no entry.
void TestSetupSupporter::cardListMenuEntry_data()
{
    QTest::addColumn<QString>("fileCaption");
    QTest::addColumn<bool>("useCardNameB");
    QTest::addColumn<bool>("bSeries");
    QTest::addColumn<QString>("entry"); // empty: no entry expected
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");

    // The registry is empty, so every row also checks the not-found title; without Series it drops
    // both "Series" and "Card".
    QTest::newRow("file menu") << "&File" << false << true << "Display TRELLIS-A Cards Installed"
                               << "TRELLIS-A Cards installed"
                               << "No TRELLIS-A Series Card Found";
    QTest::newRow("card name B") << "&File" << true << true << "Display TRELLIS-B Cards Installed"
                                 << "TRELLIS-B Cards installed"
                                 << "No TRELLIS-B Series Card Found";
    QTest::newRow("without Series") << "&File" << false << false << "Display TRELLIS-A Cards Installed"
                                    << "TRELLIS-A Cards installed"
                                    << "No TRELLIS-A Found";
    QTest::newRow("File without ampersand") << "File" << false << true << ""
                                            << "TRELLIS-A Cards installed"
                                            << "No TRELLIS-A Series Card Found";
    QTest::newRow("other case") << "&file" << false << true << ""
                                << "TRELLIS-A Cards installed"
                                << "No TRELLIS-A Series Card Found";
}

void TestSetupSupporter::cardListMenuEntry()
{
    QFETCH(QString, fileCaption);
    QFETCH(bool, useCardNameB);
    QFETCH(bool, bSeries);
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    QFETCH(QString, title);

    Fixture f;
    QMenu* file = f.addFileMenu(fileCaption);
    f.sup->setUseCardNameB(useCardNameB);
    f.sup->setBSeries(bSeries);
    connect(f.sup, &TSetupSupporter::getCardString, f.sup,
            [](const quint8*, QString& text) { text = QStringLiteral("x"); });
    f.sup->BuildWindows();

    QCOMPARE(f.sup->PCIForm->windowTitle(), caption);
    QCOMPARE(f.sup->HeaderLabel->text(), title);
    QCOMPARE(linesOf(f.sup->PCIForm->PCIMemo), QStringList{QStringLiteral("No Card Found In Registry")});
    const QList<QAction*> items = file->actions();
    if (entry.isEmpty()) {
        QCOMPARE(items.size(), 1);
        return;
    }
    // The new entry goes before Exit, not after it.
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0)->objectName(), QStringLiteral("DisplayPCI"));
    QCOMPARE(items.at(0)->text(), entry);
    QCOMPARE(items.at(1)->text(), QStringLiteral("&Exit"));

    // The user opens the File menu and picks the entry.
    f.sup->PCIForm->hide();
    QMenuBar* bar = qobject_cast<QMenuBar*>(f.form->menuWidget());
    // Opens the File menu by clicking its title in the bar, as a user would.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    QTRY_VERIFY(file->isVisible());
    // The menu pops up asynchronously, so QTRY above waits until its action geometry is valid for
    // the click.
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(items.at(0)).center());
    QTRY_VERIFY(f.sup->PCIForm->isVisible());
}

// The card window keeps its 305x122 design size; its button sits one pixel left of the support
// window's.
void TestSetupSupporter::cardListWindowGeometry()
{
    Fixture f;
    f.attachEmptyCardHandler();
    f.sup->BuildWindows();
    TPCIForm* pci = f.sup->PCIForm;
    QCOMPARE(pci->objectName(), QStringLiteral("PCIForm"));
    QVERIFY(pci->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(pci->clientSize(), QSize(305, 122));
    QCOMPARE(pci->PCIMemo->geometry(), QRect(0, 0, 305, 89));
    QCOMPARE(pci->CloseButton->geometry(), QRect(115, 97, 73, 25));
    QCOMPARE(pci->PCIMemo->font().pointSize(), 10);
    QVERIFY(pci->PCIMemo->font().bold());
    QVERIFY(pci->PCIMemo->isReadOnly());
    QTest::mouseClick(pci->CloseButton, Qt::LeftButton);
    QVERIFY(!pci->isVisible());
}

// A string value where binary records are expected shows one Stop message box and ends the build
// at that point.
void TestSetupSupporter::cardListInvalidDataEndsBuild()
{
    Fixture f;
    // Collects each message box the supporter shows, so the test can read text and icon.
    ScriptedMessageService boxes;
    f.registry.setDWord(kKey, QStringLiteral("NumDevices"), 1);
    // A string-typed value in place of the binary record data.
    f.registry.setValue(kKey, QStringLiteral("PCICommonConfig"), {RegType::Sz, QByteArray("text")});
    connect(f.sup, &TSetupSupporter::getCardString, f.sup,
            [](const quint8*, QString& text) { text = QStringLiteral("x"); });
    // Runs through the idle hook, so the test also checks that the hook is removed after the
    // failure.
    runUntilIdle(f);
    QCOMPARE(boxes.shown.size(), 1);

    QCOMPARE(boxes.shown.at(0).text, QStringLiteral("Invalid data type for 'PCICommonConfig'"));
    QCOMPARE(boxes.shown.at(0).icon, MsgIcon::Stop);
    QVERIFY(f.sup->PCIForm);
    // The header still shows its object name rather than a caption, so its text was never set.
    QCOMPARE(f.sup->HeaderLabel->text(), QStringLiteral("HeaderLabel"));
    // The failed build never scheduled the help window: nothing is pending and no timer runs.
    QVERIFY(!f.sup->helpPending());
    QVERIFY(!f.sup->timerActive());
    QVERIFY(!Application::hasOnIdle());
}

QTEST_MAIN(TestSetupSupporter)
#include "test_setupsupporter.moc"
