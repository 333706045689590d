// Start-up: the form built from its layout, the create handler, the driver probe and the menus.

#include "IdleWait.h"
#include "MainFormHarness.h"

#include "Application.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "THelpForm.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"
#include "TUpDown.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <functional>

#include <unistd.h>

namespace {

// Answers a fixed value for every read and records nothing else.
class ProbeStub : public PortBackend {
public:
    // Every read returns the value given here, so one data row decides what the form's start-up
    // probe sees from the port backend.
    explicit ProbeStub(std::uint16_t answer) : m_answer(answer) {}
    // Records the port before answering, so driverProbe can check that the probe made exactly one
    // read and which port it used.
    std::uint16_t in(std::uint16_t port) override
    {
        reads.append(port);
        return m_answer;
    }
    // Only the port of a write is kept and the byte is dropped, because the tests only check that
    // no write happens at all.
    void out(std::uint16_t port, std::uint8_t) override { writes.append(port); }
    // Ports read, in call order. The driver probe test expects this to hold exactly one entry,
    // 0x61.
    QList<std::uint16_t> reads;
    QList<std::uint16_t> writes;

private:
    std::uint16_t m_answer;
};

} // namespace

// Each slot builds its own MainFormHarness, so every test starts from a newly created form. State
// left by one test never reaches the next.
class TestMainFormStart : public QObject {
    Q_OBJECT

private slots:
    void formProperties();
    void menus();
    void boardImageAndCircles_data();
    void boardImageAndCircles();
    void circlesInResourceOrder();
    void panels_data();
    void panels();
    void initialGlyphStates_data();
    void initialGlyphStates();
    void initialChoices();
    void portResourcesStartInFirstStage();
    void handlersBound();
    void dittoLabelBold();
    void driverProbe_data();
    void driverProbe();
    void probeReadsPort61OnceAndWritesNothing();
    void showsMaximisedWithoutPanels();
    void exitClosesForm();
    void helpCommandsBeforeWindowsExist();
    void helpCommandsShowSameWindows();
};

// Pins the form as its layout builds it. QCOMPARE on the meta-object demands the exact TMainForm
// class, not a subclass.
void TestMainFormStart::formProperties()
{
    MainFormHarness h;
    QCOMPARE(h.form->objectName(), QStringLiteral("MainForm"));
    QCOMPARE(h.form->metaObject(), &TMainForm::staticMetaObject);
    QCOMPARE(h.form->windowTitle(), QStringLiteral("Setup"));
    QCOMPARE(h.form->clientSize(), QSize(804, 589));
    // The colour is compared as a TColor constant, clWhite, not as a QColor.
    QCOMPARE(h.form->color(), clWhite);
    // MainMenu1 must be the bar the form reports, so the File and Help entries checked in menus()
    // are the ones on screen.
    QCOMPARE(h.form->menuBar(), h.form->MainMenu1);
    // The form's controls live in its client area, below the menu bar.
    QCOMPARE(h.form->BoardImage1->parentWidget(), h.form->clientArea());
    // Every radio panel, not only the ones named in panels_data, must hang off the client area,
    // the same parent as the board image.
    for (const TRadioPanel* panel : h.form->findChildren<TRadioPanel*>())
        QCOMPARE(panel->parentWidget(), h.form->clientArea());
}

// Order counts here: the list compares fail if File and Help swap places, or the two help entries
// do.
void TestMainFormStart::menus()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    const QList<QAction*> top = f.MainMenu1->actions();
    QCOMPARE(top.size(), 2);
    QCOMPARE(top.at(0), f.File1->menuAction());
    QCOMPARE(top.at(1), f.Help1->menuAction());
    // The ampersand marks the mnemonic letter, so Alt+F opens File and Alt+H opens Help.
    QCOMPARE(f.File1->title(), QStringLiteral("&File"));
    QCOMPARE(f.Help1->title(), QStringLiteral("&Help"));
    QCOMPARE(f.File1->actions(), QList<QAction*>{f.Exit2});
    QCOMPARE(f.Exit2->text(), QStringLiteral("&Exit"));
    const QList<QAction*> help = {f.Howtousethisprogram1, f.TechnicalSupport1};
    QCOMPARE(f.Help1->actions(), help);
    // The mnemonic falls on the o, so it does not clash with the H already taken by &Help.
    QCOMPARE(f.Howtousethisprogram1->text(), QStringLiteral("H&ow to use this program"));
    QCOMPARE(f.TechnicalSupport1->text(), QStringLiteral("&Technical Support"));
}

// Each row names one circle on the board image, with its geometry relative to the image, the panel
// it opens, that panel's title and its highlight type. In these rows only the two connector
// circles are htOptions; the rest are htSettings.
void TestMainFormStart::boardImageAndCircles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("type");

    // The enum values go in as int so the column has a plain type; the test casts highlightType()
    // back to int to compare.
    const int settings = TBoardHighlight::htSettings;
    const int options = TBoardHighlight::htOptions;
    QTest::newRow("base address") << "BaseHighlight" << QRect(52, 282, 40, 21) << "BasePanel"
                                  << "Control Base Address" << settings;
    // ModeHighlight0 and ModeHighlight3 both name ModePanel and the same title, so several circles
    // can lead to one panel.
    QTest::newRow("first mode") << "ModeHighlight0" << QRect(138, 219, 18, 40) << "ModePanel"
                                << "Protocol/Mode" << settings;
    QTest::newRow("clock") << "ClockHighlight" << QRect(106, 282, 13, 21) << "ClockPanel"
                           << "Baud Clock Rate" << settings;
    QTest::newRow("connector 1") << "COMHighlight" << QRect(5, 64, 44, 217) << "COMPanel0"
                                 << "Serial Connector #1" << options;
    QTest::newRow("port resources") << "COMBaseHighlight" << QRect(157, 160, 84, 84) << "COMBasePanel"
                                    << "Port Resources" << settings;
    QTest::newRow("right-hand mode") << "ModeHighlight3" << QRect(243, 43, 18, 32) << "ModePanel"
                                     << "Protocol/Mode" << settings;
    QTest::newRow("last load") << "LoadHighlight7" << QRect(243, 260, 18, 18) << "LoadPanel"
                               << "Load" << settings;
    // The second connector's circle is found by its object name, BoardHighlight1, and the panel
    // column still ties it to COMPanel1.
    QTest::newRow("connector 2") << "BoardHighlight1" << QRect(349, 64, 44, 217) << "COMPanel1"
                                 << "Serial Connector #2" << options;
}

// Every row also checks the image's own geometry and that first() yields BaseHighlight, the first
// direct child listed in circlesInResourceOrder.
void TestMainFormStart::boardImageAndCircles()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, panel);
    QFETCH(QString, title);
    QFETCH(int, type);

    MainFormHarness h;
    QCOMPARE(h.form->BoardImage1->geometry(), QRect(195, 133, 400, 370));
    QCOMPARE(h.form->BoardImage1->first(), h.form->BaseHighlight);
    auto* circle = h.form->findChild<TBoardHighlight*>(name);
    QVERIFY(circle);
    // parent() rather than parentWidget(): the circle must be a direct child object of the image,
    // which the direct-children search in circlesInResourceOrder needs.
    QCOMPARE(circle->parent(), h.form->BoardImage1);
    QCOMPARE(circle->geometry(), geometry);
    QVERIFY(circle->radioPanel());
    QCOMPARE(circle->radioPanel()->objectName(), panel);
    QCOMPARE(circle->title(), title);
    QCOMPARE(int(circle->highlightType()), type);
    // createPopup() must give a non-null result for each circle, whether its type is htSettings or
    // htOptions.
    QVERIFY(circle->createPopup());
}

// FindDirectChildrenOnly skips anything nested deeper. findChildren keeps the children's order, so
// the list is the order in which the form added its circles.
void TestMainFormStart::circlesInResourceOrder()
{
    MainFormHarness h;
    QStringList names;
    const auto circles =
        h.form->BoardImage1->findChildren<TBoardHighlight*>(QString(), Qt::FindDirectChildrenOnly);
    for (const TBoardHighlight* circle : circles)
        names << circle->objectName();
    // Twenty-two names. ModeHighlight0 and LoadHighlight0 come early, beside the base address.
    // ModeHighlight1-7 and LoadHighlight1-7 follow COMBaseHighlight, and the connector-2 circle
    // comes last.
    const QStringList expected = {"BaseHighlight",  "ModeHighlight0", "LoadHighlight0",   "ClockHighlight",
                                  "COMHighlight",   "DFHighlight",    "COMBaseHighlight", "ModeHighlight1",
                                  "ModeHighlight2", "ModeHighlight3", "ModeHighlight4",   "ModeHighlight5",
                                  "ModeHighlight6", "ModeHighlight7", "LoadHighlight1",   "LoadHighlight2",
                                  "LoadHighlight3", "LoadHighlight4", "LoadHighlight5",   "LoadHighlight6",
                                  "LoadHighlight7", "BoardHighlight1"};
    QCOMPARE(names, expected);
}

// Geometry is in client-area coordinates and may reach past the edges, as the negative top and
// left rows show. memoHeight is 124 only for the port resources panel, the one with 9 lines; every
// other row has 58.
void TestMainFormStart::panels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("memoHeight");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<int>("lineCount");

    QTest::newRow("clock") << "ClockPanel" << QRect(448, 504, 233, 81) << 58
                           << "This jumper chooses between a standard baud clock and a high-speed baud clock."
                           << 1;
    QTest::newRow("load")
        << "LoadPanel" << QRect(0, 40, 185, 169) << 58
        << "The TL and RL jumpers are used to apply load to the balanced lines. In RS-485 mode, "
           "only TL is used."
        << 1;
    QTest::newRow("base")
        << "BasePanel" << QRect(0, 472, 185, 121) << 58
        << "Enter the control base address(in hex) on the top, then set the card's control base "
           "address jumpers to match the ones on the bottom."
        << 3;
    QTest::newRow("mode, negative top")
        << "ModePanel" << QRect(272, -24, 185, 169) << 58
        << "The 32 jumper is used to select RS-232 operation, the 4x and 85 jumpers "
           "together are used to select RS-485 operation, and the 4x and 42 jumpers "
           "are used together to select RS-422 operation."
        << 1;
    QTest::newRow("connector 1, negative left")
        << "COMPanel0" << QRect(-88, 328, 273, 9) << 58 << "Connector P2 contains serial ports A-D." << 1;
    // lineCount 9 counts every line the panel holds; only the first, ending in a colon, is
    // compared word for word.
    QTest::newRow("port resources")
        << "COMBasePanel" << QRect(536, 8, 265, 217) << 124
        << "The COM ports' base addresses and IRQs are set by this setup program. This "
           "involves some steps:"
        << 9;
    QTest::newRow("port disable")
        << "DFPanel" << QRect(224, 504, 185, 81) << 58
        << "This jumper disables the COM ports. With it installed, only the control "
           "registers are available. This is generally only useful during setup; see the "
           "Port Resources highlight (also available under the Settings menu) for the "
           "procedure involving the DF jumper."
        << 1;
    QTest::newRow("connector 2") << "COMPanel1" << QRect(608, 328, 273, 9) << 58
                                 << "Connector P2 contains serial ports E-H." << 1;
}

// The exact meta-object is compared, so a subclass of TRadioPanel fails. Every panel starts
// hidden, with no outer bevel and its radio part disabled.
void TestMainFormStart::panels()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(int, memoHeight);
    QFETCH(QString, firstLine);
    QFETCH(int, lineCount);

    MainFormHarness h;
    auto* panel = h.form->findChild<TRadioPanel*>(name);
    QVERIFY(panel);
    QCOMPARE(panel->metaObject(), &TRadioPanel::staticMetaObject);
    QCOMPARE(panel->geometry(), geometry);
    QCOMPARE(panel->memoHeight(), memoHeight);
    QCOMPARE(panel->bevelOuter(), TRadioPanel::TBevelCut::bvNone);
    QVERIFY(!panel->radioEnabled());
    QCOMPARE(panel->lines().size(), lineCount);
    // QCOMPARE returns on failure, so when the size check fails first() is never reached on an
    // empty list. Every row has at least one line.
    QCOMPARE(panel->lines().first(), firstLine);
    QVERIFY(panel->isHidden());
}

// In these rows each name ending in A is enabled. Those ending in B or C are disabled, even when
// closed, as RS485JumperB is.
void TestMainFormStart::initialGlyphStates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("orientation");

    const int left = TTwoJumper::otLeft;
    const int up = TTwoJumper::otUp;
    // The base-address jumpers sit 20 pixels apart along x (4, 64, 84, 104), each 18x34 and facing
    // left.
    QTest::newRow("A4 fitted") << "BaseJumper4A" << true << true << QRect(4, 72, 18, 34) << left;
    QTest::newRow("A7 fitted") << "BaseJumper7A" << true << true << QRect(64, 72, 18, 34) << left;
    QTest::newRow("A8 open") << "BaseJumper8A" << false << true << QRect(84, 72, 18, 34) << left;
    QTest::newRow("A9 open") << "BaseJumper9A" << false << true << QRect(104, 72, 18, 34) << left;
    QTest::newRow("DF mirror in base panel")
        << "DFJumperB" << false << false << QRect(124, 72, 18, 34) << left;
    // A negative x puts this glyph partly outside the area that holds it; the geometry is pinned
    // all the same.
    QTest::newRow("A8 mirror, cut off") << "BaseJumper8B" << false << false << QRect(-8, 32, 18, 34) << left;
    QTest::newRow("A9 mirror in clock panel")
        << "BaseJumper9C" << false << false << QRect(-8, 32, 18, 34) << left;
    QTest::newRow("DF") << "DFJumperA" << false << true << QRect(32, 32, 18, 34) << left;
    QTest::newRow("X8") << "ClockJumperA" << false << true << QRect(32, 32, 18, 34) << left;
    // Up-facing jumpers are 32x16 and stack 16 pixels apart in y: 24 for 32, 40 for 85, and so on
    // down to 88 for 42.
    QTest::newRow("32 open") << "RS232JumperA" << false << true << QRect(48, 24, 32, 16) << up;
    QTest::newRow("85 fitted") << "RS485JumperA" << true << true << QRect(48, 40, 32, 16) << up;
    QTest::newRow("R8 fitted") << "AutoRTSJumperA" << true << true << QRect(48, 56, 32, 16) << up;
    QTest::newRow("4x fitted") << "RS4xxJumperA" << true << true << QRect(48, 72, 32, 16) << up;
    QTest::newRow("42 open") << "RS422JumperA" << false << true << QRect(48, 88, 32, 16) << up;
    QTest::newRow("RL mirror") << "RLJumperB" << false << false << QRect(48, 104, 32, 16) << up;
    QTest::newRow("85 mirror fitted") << "RS485JumperB" << true << false << QRect(64, 40, 32, 16) << up;
    QTest::newRow("TL") << "TLJumperA" << false << true << QRect(64, 120, 32, 16) << up;
}

void TestMainFormStart::initialGlyphStates()
{
    QFETCH(QString, name);
    QFETCH(bool, closed);
    QFETCH(bool, enabled);
    QFETCH(QRect, geometry);
    QFETCH(int, orientation);

    MainFormHarness h;
    // h.glyph finds the jumper by object name. A null result stops the row at the QVERIFY, before
    // any member is read.
    TTwoJumper* glyph = h.glyph(name);
    QVERIFY(glyph);
    QCOMPARE(glyph->closed(), closed);
    QCOMPARE(glyph->isEnabled(), enabled);
    QCOMPARE(glyph->geometry(), geometry);
    QCOMPARE(int(glyph->orientation()), orientation);
    // A disabled glyph takes no click (the handlers of the enabled ones: test_mainform_composition).
    if (!enabled) {
        // A click on a disabled glyph must leave closed() as it was. Enabled glyphs are not
        // clicked, so those rows check only the start state.
        MainFormHarness::click(glyph);
        QCOMPARE(glyph->closed(), closed);
    }
}

// itemsOf compares the item texts in order, so a combo with its items reordered fails even if its
// current text still matches.
void TestMainFormStart::initialChoices()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    QCOMPARE(itemsOf(f.ModeCombo), (QStringList{"RS-232", "RS-485", "RS-422"}));
    QCOMPARE(f.ModeCombo->currentText(), QStringLiteral("RS-485"));
    QCOMPARE(itemsOf(f.LoadCombo), (QStringList{"No Termination", "Termination"}));
    QCOMPARE(f.LoadCombo->currentText(), QStringLiteral("No Termination"));
    QCOMPARE(f.ClockCombo->currentText(), QStringLiteral("X1 (up to 115,200 baud)"));
    // Only the clock combo's item count is pinned; the text of its second item is not checked
    // here.
    QCOMPARE(f.ClockCombo->count(), 2);
    QCOMPARE(itemsOf(f.DFCombo), (QStringList{"Enable Ports", "Disable Ports"}));
    QCOMPARE(f.DFCombo->currentText(), QStringLiteral("Enable Ports"));
    QVERIFY(f.AutoRTSCheck->isChecked());
    QVERIFY(!f.AutoRTSCheck->isHidden());
    QCOMPARE(f.BaseEdit->text(), QStringLiteral("300"));
    // The base edit starts with the plain window colour behind its text, and the feedback label
    // beside it starts empty.
    QCOMPARE(f.BaseEdit->palette().color(QPalette::Base), toQColor(clWindow));
    QCOMPARE(f.BaseLabelFeedback->text(), QString());
    QCOMPARE(f.BaseEdit->geometry(), QRect(64, 7, 57, 21));
    QCOMPARE(f.BaseLabelFeedback->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(f.Label11->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QVERIFY(!f.Label12->isEnabled());
    QVERIFY(f.RLLabelB->isEnabled());
    // Ten IRQ choices against maxVisibleItems 10, so the whole list opens without a scroll bar.
    QCOMPARE(itemsOf(f.IRQCombo), (QStringList{"2", "3", "4", "5", "6", "7", "A", "B", "C", "F"}));
    QCOMPARE(f.IRQCombo->maxVisibleItems(), 10);
    // The supporter's names are pinned word for word. callHow only has to be non-empty; its text
    // is not checked.
    QCOMPARE(f.SetSup->companyName(), QStringLiteral("KELDO"));
    QCOMPARE(f.SetSup->cardNameA(), QStringLiteral("TRELLIS-A"));
    QCOMPARE(f.SetSup->cardNameB(), QStringLiteral("TRELLIS-B"));
    QVERIFY(f.SetSup->multiPort());
    QVERIFY(!f.SetSup->useCardNameB());
    QVERIFY(!f.SetSup->callHow().isEmpty());
}

// The port resources panel opens in its first stage: the configure button, Label35 and the
// lock-RTS checks show. The edits, up-downs, IRQ combo, ditto label and use button wait hidden.
void TestMainFormStart::portResourcesStartInFirstStage()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    // Only the A and H ends of each lettered run are listed.
    const QList<QWidget*> first = {f.ConfigButton, f.Label35, f.LockRTSCheckA, f.LockRTSCheckH};
    for (QWidget* w : first)
        QVERIFY2(!w->isHidden(), qPrintable(w->objectName()));
    const QList<QWidget*> second = {f.Label3,  f.BaseEditA, f.BaseUDA,    f.BaseEditH, f.BaseUDH,
                                    f.Label16, f.IRQCombo,  f.DittoLabel, f.UseButton};
    for (QWidget* w : second)
        QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
    QCOMPARE(f.BaseUDC->geometry(), QRect(72, 72, 15, 25));
    // BaseUDE runs from 256 to 1016 in steps of 8 and starts at 256, giving (1016 - 256) / 8 + 1 =
    // 96 positions.
    QCOMPARE(f.BaseUDE->min(), 256);
    QCOMPARE(f.BaseUDE->max(), 1016);
    QCOMPARE(f.BaseUDE->increment(), 8);
    QCOMPARE(f.BaseUDE->position(), 256);
    QVERIFY(f.BaseEditG->isReadOnly());
    QCOMPARE(f.BaseEditG->geometry(), QRect(120, 74, 41, 21));
    // Three dots on three lines; dittoLabelBold checks that they are drawn bold.
    QCOMPARE(f.DittoLabel->text(), QStringLiteral(".\n.\n."));
}

void TestMainFormStart::handlersBound()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    // Each handler shows in what it changes; controls without one change nothing else.
    f.BaseEdit->setText(QStringLiteral("3E0"));
    QCOMPARE(f.BaseLabelFeedback->text(), QString());
    QVERIFY(!f.BaseJumper5A->closed());
    QTest::keyClick(f.BaseEdit, Qt::Key_PageUp); // no key handler on the base edit
    QCOMPARE(f.BaseEdit->text(), QStringLiteral("3E0"));

    // The one scripted Ok answers the Access Warning box that the configure button raises.
    h.messages.answers = {MsgButton::Ok};
    QTest::mouseClick(f.ConfigButton, Qt::LeftButton);
    QCOMPARE(h.messages.shown.size(), 1);
    QCOMPARE(h.messages.shown.first().caption, QStringLiteral("Access Warning"));
    // Moving the up-down writes its position as hex without a prefix into its edit, so 0x200 shows
    // as 200.
    f.BaseUDD->setPosition(0x200);
    QCOMPARE(f.BaseEditD->text(), QStringLiteral("200"));
    // PageUp on this edit raises the value by 0x40, from 200 to 240. BaseEditD has a key handler,
    // which BaseEdit above lacks.
    QTest::keyClick(f.BaseEditD, Qt::Key_PageUp);
    QCOMPARE(f.BaseEditD->text(), QStringLiteral("240"));
    f.LockRTSCheckA->setChecked(!f.LockRTSCheckA->isChecked()); // no handler
    f.IRQCombo->setCurrentIndex(1);
    emit f.IRQCombo->activated(1); // no handler
    // Still one box: neither toggling the lock check nor activating an IRQ raised a message.
    QCOMPARE(h.messages.shown.size(), 1);
    // No scripted answer is left for this box, so the service falls back on its default answer.
    QTest::mouseClick(f.UseButton, Qt::LeftButton);
    QCOMPARE(h.messages.shown.size(), 2);
    QCOMPARE(h.messages.shown.last().caption, QStringLiteral("Invalid Setting"));

    // Unchecking auto RTS opens the R8 glyph, and picking item 0 (RS-232) fits the 32 glyph. This
    // shows both change handlers are bound.
    f.AutoRTSCheck->setChecked(false);
    QVERIFY(!f.AutoRTSJumperA->closed());
    MainFormHarness::pick(f.ModeCombo, 0);
    QVERIFY(f.RS232JumperA->closed());
    // Menus connect to their own entries, so the menu commands are seen by what they do.
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Triggering the File menu's own action must leave the form open; only Exit2 closes it.
    f.File1->menuAction()->trigger();
    QVERIFY(f.isVisible());
    f.Exit2->trigger();
    QVERIFY(!f.isVisible());
}

// Bold is set on DittoLabel only; Label35, shown in the same first stage, keeps a regular font.
void TestMainFormStart::dittoLabelBold()
{
    MainFormHarness h;
    QVERIFY(h.form->DittoLabel->font().bold());
    QVERIFY(!h.form->Label35->font().bold());
}

// answer is what every port read returns. Only the first row expects the start-up warning; the
// others set the low byte, every bit, or a single bit.
void TestMainFormStart::driverProbe_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("warned");
    QTest::newRow("driver absent") << 0xAA55 << true;
    QTest::newRow("all low bits") << 0x00FF << false;
    QTest::newRow("all bits") << 0xFFFF << false;
    QTest::newRow("plain byte") << 0x0020 << false;
}

void TestMainFormStart::driverProbe()
{
    QFETCH(int, answer);
    QFETCH(bool, warned);
    // The harness is built with the stub as its port backend, so the form created inside it reads
    // the row's answer.
    ProbeStub stub(static_cast<std::uint16_t>(answer));
    MainFormHarness h(&stub);
    // Whatever the answer, the probe makes exactly one read, at 0x61, and no write, even in the
    // row that goes on to warn.
    QCOMPARE(stub.reads, QList<std::uint16_t>{0x61});
    QVERIFY(stub.writes.isEmpty());
    QCOMPARE(h.messages.shown.size(), warned ? 1 : 0);
    // Rows without a warning end here, after confirming that no box was shown.
    if (!warned)
        return;
    const MessageRequest& box = h.messages.shown.first();
    QCOMPARE(box.caption, QStringLiteral("Warning"));
    // A Linux user is told what this machine lacks, never to copy a Windows driver.
    if (geteuid() == 0)
        QCOMPARE(box.text, QStringLiteral("This machine gives the setup program no access to the card's I/O "
                                          "ports, even as root: a virtual machine, a container or a kernel in "
                                          "lockdown (Secure Boot) gives none. Run it on the machine the card is "
                                          "in, with the kernel's lockdown off."));
    else
        QCOMPARE(box.text, QStringLiteral("This machine gives the setup program no access to the card's I/O "
                                          "ports: it is not running as root, and the port helper setup-portio "
                                          "with its polkit policy is not installed. Install setup with its helper "
                                          "and policy (see \"Using a real card on Linux\" in the README), or "
                                          "start it as root."));
    QVERIFY(!box.text.contains(QStringLiteral(".SYS")));
    // The warning offers Ok and Cancel, has no icon and no owner window.
    QCOMPARE(box.buttons, MsgButton::Ok | MsgButton::Cancel);
    QCOMPARE(box.icon, MsgIcon::None);
    QVERIFY(box.owner.isNull());
}

// With the harness's default backend, the probe is the only port access during start-up, and its
// answer raises no warning.
void TestMainFormStart::probeReadsPort61OnceAndWritesNothing()
{
    MainFormHarness h;
    QCOMPARE(h.card.accesses().size(), 1);
    QVERIFY(!h.card.accesses().first().write);
    QCOMPARE(h.card.accesses().first().port, std::uint16_t(0x61));
    QVERIFY(h.messages.shown.isEmpty());
}

void TestMainFormStart::showsMaximisedWithoutPanels()
{
    MainFormHarness h;
    h.form->showMaximized();
    // QTRY_VERIFY polls, because the maximised state can be reported only after the window is
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    QTRY_VERIFY(h.form->isMaximized());
    const auto panels = h.form->findChildren<TRadioPanel*>();
    // Eight panels in all, one for each row of panels_data, and none of them visible in the
    // maximised window.
    QCOMPARE(panels.size(), 8);
    for (const TRadioPanel* panel : panels)
        QVERIFY2(!panel->isVisible(), qPrintable(panel->objectName()));
    QVERIFY(h.form->BoardImage1->isVisible());
    // Twenty-two circles found through the whole form, the same count as the image's direct
    // children, so none sits deeper in the widget tree.
    QCOMPARE(h.form->findChildren<TBoardHighlight*>().size(), 22);
}

// The form is shown and exposed first; otherwise isVisible would already be false before Exit2
// runs, and the check would prove nothing.
void TestMainFormStart::exitClosesForm()
{
    MainFormHarness h;
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    h.form->Exit2->trigger();
    QVERIFY(!h.form->isVisible());
}

// Before the form is shown no idle moment has run, so the supporter's windows do not exist yet.
// Both help commands must then do nothing: no window and no box.
void TestMainFormStart::helpCommandsBeforeWindowsExist()
{
    MainFormHarness h;
    QVERIFY(h.form->SetSup->HelpForm.isNull());
    h.form->Howtousethisprogram1->trigger();
    h.form->TechnicalSupport1->trigger();
    QVERIFY(h.form->SetSup->HelpForm.isNull());
    QVERIFY(h.messages.shown.isEmpty());
}

void TestMainFormStart::helpCommandsShowSameWindows()
{
    MainFormHarness h;
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    // The supporter builds its windows at the first idle moment; the help window then shows
    // itself once, shortly after.
    QVERIFY(
        runLoopUntil([&] { return !h.form->SetSup->HelpForm.isNull() && !h.form->SetSup->helpPending(); }));
    // The idle hook is gone once the windows are built, so it does not run again on later idle
    // moments.
    QVERIFY(!Application::hasOnIdle());
    THelpForm* help = h.form->SetSup->HelpForm;
    TTechForm* tech = h.form->SetSup->TechForm;
    QVERIFY(tech);
    // Hiding both windows first makes each trigger's effect visible: each command must show its
    // own window again.
    tech->hide();
    help->hide();
    h.form->TechnicalSupport1->trigger();
    QVERIFY(tech->isVisible());
    h.form->Howtousethisprogram1->trigger();
    QVERIFY(help->isVisible());
    help->hide();
    // A second trigger must reuse the help window the supporter already holds, not build another.
    h.form->Howtousethisprogram1->trigger();
    QCOMPARE(h.form->SetSup->HelpForm.data(), help);
    QVERIFY(help->isVisible());
}

QTEST_MAIN(TestMainFormStart)
#include "test_mainform_start.moc"
