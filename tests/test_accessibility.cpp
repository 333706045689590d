// Every control a user can reach, in the main window, in each circle's popup and in the help and
// support windows, carries an object name (tests and tools find it by that) and an accessible
// name (what a screen reader says).

#include "IdleWait.h"
#include "LinuxPortsForm.h"
#include "MainFormHarness.h"
#include "TBoardHighlight.h"
#include "THelpForm.h"
#include "TPopupForm.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"
#include "TTwoJumper.h"
#include "TUpDown.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QObject>
#include <QStatusBar>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace {

// A widget the user can click or focus.
bool isControl(const QWidget* w)
{
    // The focus policy catches edits and combo boxes; buttons, the menu bar and the card-drawing
    // classes are listed too, so a control that is only clicked and never focused is still
    // checked.
    return w->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QMenuBar*>(w) || qobject_cast<const TTwoJumper*>(w) ||
           qobject_cast<const TBoardHighlight*>(w) || qobject_cast<const TUpDown*>(w);
}

// Qt's own inner parts of a composite control (a memo's viewport and scroll bars, a status
// bar's size grip) are named by the composite.
bool isInnerPart(const QWidget* w, const QWidget* window)
{
    // The walk stops before the window itself, so a window that is itself a scroll area or a combo
    // box does not make every one of its controls an inner part.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractScrollArea*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QStatusBar*>(p))
            return true;
    }
    return false;
}

// The visible controls of the window that lack a name, as "class 'objectName'"; also how many
// controls were looked at, so that an empty window cannot pass.
QStringList unnamedControls(QWidget* window, int& controls)
{
    QStringList missing;
    controls = 0;
    // The search is recursive and also returns widgets of other top-level windows parented here,
    // such as owned popups; the window() test below leaves those to their own checks.
    const auto widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // Hidden controls are skipped, so a stage that is not shown yet (the port resources'
        // second stage before Config is clicked) is neither counted nor required to be named.
        if (!w->isVisible() || w->window() != window || !isControl(w) || isInnerPart(w, window))
            continue;
        ++controls;
        // Both names are needed; a control with only one of them is still reported.
        if (w->objectName().isEmpty() || w->accessibleName().isEmpty()) {
            // An empty name shows as '' in the entry, so the failure message tells which of the
            // two is missing.
            missing << QStringLiteral("%1 '%2' (accessible name '%3')")
                           .arg(QLatin1String(w->metaObject()->className()), w->objectName(),
                                w->accessibleName());
        }
    }
    return missing;
}

// Null when no circle has that object name; callers check the result before using it.
TPopupForm* openPopup(TMainForm& form, const QString& circleName)
{
    auto* circle = form.findChild<TBoardHighlight*>(circleName);
    if (!circle)
        return nullptr;
    // The circle is passed as the sender, as the menu item of its own circle would pass it.
    circle->MenuItemClick(circle); // the opening path of a menu click: shown and pinned
    return circle->popup();
}

// What a screen reader hears for a widget: its name and its state.
QString spokenName(QWidget* w)
{
    // Without an accessibility interface the name is empty, which fails any comparison with a real
    // name.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QAccessible::State spokenState(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    // A default State has every flag off, so a widget without an interface reads as neither
    // checkable nor checked.
    return iface ? iface->state() : QAccessible::State();
}

// The label a panel shows beside a glyph: in the header panels the one above it (same Left), in
// the port-jumper panels the one left of it (same Top).
QLabel* labelBeside(const TTwoJumper* glyph)
{
    QLabel* found = nullptr;
    // Only labels directly in the glyph's own panel are candidates; labels of nested widgets never
    // match.
    const auto labels = glyph->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (QLabel* label : labels) {
        // A shared x means the header label above the glyph, a shared y the row label to its left;
        // for a glyph at (40, 24), a label at (40, 8) or one at (8, 24) matches.
        if (label->x() == glyph->x() || label->y() == glyph->y()) {
            // A second match makes the result null, so the test fails instead of comparing against
            // the wrong label.
            if (found)
                return nullptr; // ambiguous
            found = label;
        }
    }
    // Also null when no label lines up with the glyph.
    return found;
}

// The panels that hold jumper glyphs with labels beside them; the port resources and connector
// panels are not among them.
const char* const kJumperPanels[] = {"BasePanel", "ClockPanel", "DFPanel", "ModePanel", "LoadPanel"};

} // namespace

// Each test builds its own harness or form, so no window, queued answer or card state carries over
// from one test to the next.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void buttonsReadAsTheirCaption_data();
    void buttonsReadAsTheirCaption();
    void mainWindowControlsAreNamed();
    void linuxSerialPortsControlsAreNamed();
    void popupControlsAreNamed_data();
    void popupControlsAreNamed();
    void portResourcesSecondStageIsNamed();
    void helpAndSupportWindowsAreNamed_data();
    void helpAndSupportWindowsAreNamed();
    void jumpersReadAsTheirNameOnTheCard_data();
    void jumpersReadAsTheirNameOnTheCard();
    void everyPanelGlyphReadsAsTheLabelBesideIt();
    void fittedStateIsSpoken();
    void portControlsReadAsWhatTheyAre_data();
    void portControlsReadAsWhatTheyAre();
    void irqListKeepsItsNameWithTheItemAsValue();
    void rs422BoxesSayTheirMeaning();
};

void TestAccessibility::buttonsReadAsTheirCaption_data()
{
    // Each row gives the control class to build, the caption with its & marks, and what a screen
    // reader must say.
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("accessibleName");
    const auto row = [](const char* name, const char* className, const char* caption,
                        const char* accessible) {
        QTest::newRow(name) << QString::fromLatin1(className) << QString::fromUtf8(caption)
                            << QString::fromUtf8(accessible);
    };
    row("button, plain caption", "QPushButton", "Use These Resources", "Use These Resources");
    row("button, shortcut mark left out", "QPushButton", "&Start", "Start");
    // A doubled && is a literal ampersand, while the single & before x only marks the shortcut and
    // is dropped.
    row("button, doubled mark is an ampersand", "QPushButton", "Save && E&xit", "Save & Exit");
    row("check box, one letter", "QCheckBox", "A", "A");
    row("check box, shortcut mark left out", "QCheckBox", "Auto &RTS", "Auto RTS");
}

void TestAccessibility::buttonsReadAsTheirCaption()
{
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(QString, accessibleName);
    // A bare form rather than the main form, so only the probe's caption decides its spoken name.
    TForm form;
    QAbstractButton* probe = nullptr;
    // Any class name other than QPushButton builds a check box.
    if (className == QLatin1String("QPushButton"))
        probe = new QPushButton(caption, form.clientArea());
    else
        probe = new QCheckBox(caption, form.clientArea());
    form.show();
    // The form is shown and exposed before the interface is queried, as a screen reader would only
    // meet it on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(probe);
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Name), accessibleName);
}

void TestAccessibility::mainWindowControlsAreNamed()
{
    MainFormHarness h;
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    int controls = 0;
    const QStringList missing = unnamedControls(h.form.get(), controls);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
    // The lower bound keeps a window with no visible controls from passing with an empty list.
    QVERIFY(controls >= 23); // 22 circles and the menu bar
    // Each circle reads as its title.
    QCOMPARE(h.form->COMHighlight->accessibleName(), QStringLiteral("Serial Connector #1"));
    // A mode circle other than the first reads the same title, since every mode circle opens the
    // one ModePanel.
    QCOMPARE(h.form->ModeHighlight5->accessibleName(), QStringLiteral("Protocol/Mode"));
}

void TestAccessibility::linuxSerialPortsControlsAreNamed()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    // Queues the answer to the first box the click raises; with an empty queue the service would
    // answer with the box's first button.
    h.messages.answers = {MsgButton::Ok};
    f.ConfigButton->click();
    for (TUpDown* upDown : {f.BaseUDA, f.BaseUDB, f.BaseUDC, f.BaseUDD, f.BaseUDE, f.BaseUDF, f.BaseUDG, f.BaseUDH})
        upDown->setPosition(0x108);
    // An IRQ is chosen before Use, as the writes need one.
    f.IRQCombo->setCurrentIndex(3);
    // One Ok for each of up to two boxes shown while the card is written.
    h.messages.answers = {MsgButton::Ok, MsgButton::Ok};
    f.UseButton->click();
    // QTRY runs the event loop up to ten seconds, letting the writer's signals arrive until
    // writing() drops back to false.
    QTRY_VERIFY_WITH_TIMEOUT(!f.writing(), 10000);
    // The Linux ports window exists only once a write has finished; null here fails the test
    // below.
    QWidget* window = f.linuxPorts();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    int controls = 0;
    const QStringList missing = unnamedControls(window, controls);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
    // The floor keeps a window whose rows failed to show from passing.
    QVERIFY(controls >= 5); // the rows, the lines, three buttons
    QCOMPARE(spokenName(window->findChild<QWidget*>(QStringLiteral("ConfigureButton"))),
             QStringLiteral("Configure Linux"));
}

void TestAccessibility::popupControlsAreNamed_data()
{
    QTest::addColumn<QString>("circle");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("named"); // controls that must be among those checked
    // The four controls every popup carries around its panel.
    const QStringList popupOwn{QStringLiteral("PreviousButton"), QStringLiteral("NextButton"),
                               QStringLiteral("DoneButton"), QStringLiteral("StatusMemo")};
    // Mirrors drawn in a panel count too: the base panel shows DFJumperB and ClockJumperC besides
    // its own address jumpers.
    QTest::newRow("base address: edit and address jumpers")
        << "BaseHighlight"
        << "Control Base Address"
        << (popupOwn + QStringList{"BaseEdit", "BaseJumper4A", "BaseJumper9A", "DFJumperB", "ClockJumperC"});
    QTest::newRow("mode: combo box, Auto RTS and mode jumpers")
        << "ModeHighlight3"
        << "Protocol/Mode"
        << (popupOwn + QStringList{"ModeCombo", "AutoRTSCheck", "RS232JumperA", "RS422JumperA", "TLJumperB"});
    QTest::newRow("load: combo box and termination jumpers")
        << "LoadHighlight6"
        << "Load" << (popupOwn + QStringList{"LoadCombo", "RLJumperA", "TLJumperA"});
    QTest::newRow("baud clock: combo box and X8")
        << "ClockHighlight"
        << "Baud Clock Rate" << (popupOwn + QStringList{"ClockCombo", "ClockJumperA"});
    QTest::newRow("port disable: combo box and DF")
        << "DFHighlight"
        << "Port Disable" << (popupOwn + QStringList{"DFCombo", "DFJumperA", "BaseJumper8B"});
    QTest::newRow("port resources, first stage: button and RS-422 boxes")
        << "COMBaseHighlight"
        << "Port Resources" << (popupOwn + QStringList{"ConfigButton", "LockRTSCheckA", "LockRTSCheckH"});
    // The connector popups hold no controls of their own, only the popup's four.
    QTest::newRow("serial connector 1: buttons only") << "COMHighlight"
                                                      << "Serial Connector #1" << popupOwn;
    QTest::newRow("serial connector 2: buttons only") << "BoardHighlight1"
                                                      << "Serial Connector #2" << popupOwn;
}

void TestAccessibility::popupControlsAreNamed()
{
    QFETCH(QString, circle);
    QFETCH(QString, title);
    QFETCH(QStringList, named);
    MainFormHarness h;
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    TPopupForm* popup = openPopup(*h.form, circle);
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    // The title confirms the circle opened the panel expected of it.
    QCOMPARE(popup->windowTitle(), title);

    int controls = 0;
    const QStringList missing = unnamedControls(popup, controls);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
    // Listed controls must be visible and named, as unnamedControls passes silently over a control
    // that is absent or hidden.
    for (const QString& name : named) {
        auto* w = popup->findChild<QWidget*>(name);
        QVERIFY2(w && w->isVisible() && isControl(w), qPrintable(name));
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(name));
    }
    // The named ones must all be among the counted controls.
    QVERIFY(controls >= named.size());
}

void TestAccessibility::portResourcesSecondStageIsNamed()
{
    MainFormHarness h;
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    TPopupForm* popup = openPopup(*h.form, QStringLiteral("COMBaseHighlight"));
    QVERIFY(popup);
    h.messages.answers = {MsgButton::Ok};
    // The click moves the panel to its second stage, where Use These Resources appears.
    h.form->ConfigButton->click();
    QVERIFY(h.form->UseButton->isVisible());
    QCOMPARE(h.form->UseButton->accessibleName(), QStringLiteral("Use These Resources"));

    int controls = 0;
    const QStringList missing = unnamedControls(popup, controls);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
    for (const char* name : {"BaseEditA", "BaseEditH", "BaseUDA", "BaseUDH", "IRQCombo", "UseButton"}) {
        auto* w = popup->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(w && w->isVisible() && isControl(w) && !w->accessibleName().isEmpty(), name);
    }
    // 8 edits, 8 up-downs, the IRQ list, Use These Resources and the popup's own 4.
    QVERIFY(controls >= 22);
}

void TestAccessibility::helpAndSupportWindowsAreNamed_data()
{
    QTest::addColumn<bool>("help");
    QTest::addColumn<QStringList>("named");
    QTest::newRow("help window") << true << QStringList{"HelpRich", "CloseButton", "StartButton"};
    QTest::newRow("technical support window") << false << QStringList{"TechMemo", "CloseButton"};
}

void TestAccessibility::helpAndSupportWindowsAreNamed()
{
    QFETCH(bool, help);
    QFETCH(QStringList, named);
    MainFormHarness h;
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    TSetupSupporter* sup = h.form->SetSup;
    // The help form is built only at an idle moment, so the loop is run until it exists and its
    // help is no longer pending.
    QVERIFY(runLoopUntil([&] { return !sup->HelpForm.isNull() && !sup->helpPending(); }));
    // The cast gives both branches of the conditional the same pointer type.
    QWidget* window = help ? static_cast<QWidget*>(sup->HelpForm.data()) : sup->TechForm.data();
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    int controls = 0;
    const QStringList missing = unnamedControls(window, controls);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
    for (const QString& name : named) {
        auto* w = window->findChild<QWidget*>(name);
        QVERIFY2(w && w->isVisible() && isControl(w) && !w->accessibleName().isEmpty(), qPrintable(name));
    }
}

void TestAccessibility::jumpersReadAsTheirNameOnTheCard_data()
{
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<QString>("name");
    // Whether the glyph starts fitted, checked against its spoken checked state.
    QTest::addColumn<bool>("fitted"); // at start
    const auto row = [](const char* glyph, const char* name, bool fitted) {
        QTest::newRow(glyph) << QString::fromLatin1(glyph) << QString::fromLatin1(name) << fitted;
    };
    // BasePanel: the address jumpers and the DF and X8 mirrors.
    row("BaseJumper4A", "A4", true);
    // The rows run panel by panel; a mirror starts in the state of the glyph it copies.
    row("BaseJumper5A", "A5", true);
    row("BaseJumper6A", "A6", true);
    row("BaseJumper7A", "A7", true);
    row("BaseJumper8A", "A8", false);
    row("BaseJumper9A", "A9", false);
    row("DFJumperB", "DF", false);
    row("ClockJumperC", "X8", false);
    // DFPanel.
    row("BaseJumper8B", "A8", false);
    row("BaseJumper9B", "A9", false);
    row("DFJumperA", "DF", false);
    row("ClockJumperB", "X8", false);
    // ClockPanel.
    row("BaseJumper9C", "A9", false);
    row("DFJumperC", "DF", false);
    row("ClockJumperA", "X8", false);
    // ModePanel.
    row("RS232JumperA", "32", false);
    row("RS485JumperA", "85", true);
    row("AutoRTSJumperA", "R8", true);
    row("RS4xxJumperA", "4x", true);
    row("RS422JumperA", "42", false);
    row("RLJumperB", "RL", false);
    row("TLJumperB", "TL", false);
    // LoadPanel.
    row("RS232JumperB", "32", false);
    row("RS485JumperB", "85", true);
    row("AutoRTSJumperB", "R8", true);
    row("RS4xxJumperB", "4x", true);
    row("RS422JumperB", "42", false);
    row("RLJumperA", "RL", false);
    row("TLJumperA", "TL", false);
}

void TestAccessibility::jumpersReadAsTheirNameOnTheCard()
{
    QFETCH(QString, glyph);
    QFETCH(QString, name);
    QFETCH(bool, fitted);
    MainFormHarness h;
    TTwoJumper* jumper = h.glyph(glyph);
    QVERIFY(jumper);
    QCOMPARE(spokenName(jumper), name);
    const QAccessible::State state = spokenState(jumper);
    // A glyph must read as checkable so that a screen reader speaks its fitted state at all.
    QVERIFY(state.checkable);
    QCOMPARE(bool(state.checked), fitted);
}

void TestAccessibility::everyPanelGlyphReadsAsTheLabelBesideIt()
{
    MainFormHarness h;
    int glyphs = 0;
    for (const char* panelName : kJumperPanels) {
        auto* panel = h.form->findChild<QWidget*>(QLatin1String(panelName));
        QVERIFY2(panel, panelName);
        // Mirrors are counted as glyphs of the panel they are drawn in.
        const auto jumpers = panel->findChildren<TTwoJumper*>(QString(), Qt::FindDirectChildrenOnly);
        for (TTwoJumper* jumper : jumpers) {
            QLabel* label = labelBeside(jumper);
            QVERIFY2(label, qPrintable(jumper->objectName()));
            QCOMPARE(spokenName(jumper), label->text());
            ++glyphs;
        }
    }
    // Eight base, four DF, three clock, seven mode and seven load glyphs make the 29 rows of the
    // table above.
    QCOMPARE(glyphs, 29);
}

void TestAccessibility::fittedStateIsSpoken()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    // The form starts in RS-485 mode, in which 42 is open.
    QVERIFY(!spokenState(f.RS422JumperA).checked);
    MainFormHarness::click(f.RS422JumperA); // RS-422: 42 fitted, 85 open, in both panels
    QVERIFY(spokenState(f.RS422JumperA).checked);
    // The mirror in the load panel follows the clicked glyph through its closedChanged connection.
    QVERIFY(spokenState(f.RS422JumperB).checked);
    QVERIFY(!spokenState(f.RS485JumperA).checked);
    QVERIFY(!spokenState(f.RS485JumperB).checked);
    MainFormHarness::click(f.BaseJumper9A); // A9 fitted, and its mirrors
    for (TTwoJumper* jumper : {f.BaseJumper9A, f.BaseJumper9B, f.BaseJumper9C})
        QVERIFY2(spokenState(jumper).checked, qPrintable(jumper->objectName()));
}

void TestAccessibility::portControlsReadAsWhatTheyAre_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    const QString ports = QStringLiteral("ABCDEFGH");
    for (const QChar port : ports) {
        const QString address = QStringLiteral("Port %1 I/O address").arg(port);
        // addRow formats its name printf-style, hence the Latin-1 letter; for port C this gives
        // BaseEditC read as "Port C I/O address" and BaseUDC as "Port C I/O address up-down".
        QTest::addRow("edit of port %c", port.toLatin1()) << (QStringLiteral("BaseEdit") + port) << address;
        QTest::addRow("up-down of port %c", port.toLatin1())
            << (QStringLiteral("BaseUD") + port) << address + QStringLiteral(" up-down");
    }
    QTest::newRow("IRQ list") << "IRQCombo"
                              << "IRQ for all ports";
}

// The IRQ list keeps its name once an item is chosen (a combo box is otherwise read by its item),
// and says the item as its value.
void TestAccessibility::irqListKeepsItsNameWithTheItemAsValue()
{
    MainFormHarness h;
    h.messages.answers = {MsgButton::Ok};
    h.form->ConfigButton->click();
    // An item is chosen from code, so the name must survive a current item.
    h.form->IRQCombo->setCurrentIndex(6);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(h.form->IRQCombo);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("IRQ for all ports"));
    // The value is the chosen item's text.
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("A"));
    // The role stays that of a combo box, so a screen reader still offers it as a list.
    QCOMPARE(iface->role(), QAccessible::ComboBox);
}

// "Ports using RS-422:" then a bare letter per box: each box says what ticking it means.
void TestAccessibility::rs422BoxesSayTheirMeaning()
{
    MainFormHarness h;
    const QString ports = QStringLiteral("ABCDEFGH");
    for (const QChar port : ports) {
        // Each box is found by its port letter appended to the common prefix.
        auto* box = h.form->findChild<QCheckBox*>(QStringLiteral("LockRTSCheck") + port);
        QVERIFY(box);
        QCOMPARE(spokenName(box), QStringLiteral("Port %1 uses RS-422").arg(port));
    }
}

void TestAccessibility::portControlsReadAsWhatTheyAre()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    MainFormHarness h;
    h.messages.answers = {MsgButton::Ok};
    h.form->ConfigButton->click(); // the second stage, where these controls are shown
    auto* w = h.form->findChild<QWidget*>(control);
    QVERIFY(w);
    // isHidden rather than isVisible, as the form is never shown here: only the control's own
    // hidden flag is tested.
    QVERIFY(!w->isHidden());
    QCOMPARE(spokenName(w), name);
}

// Builds the application object and runs every private slot, each _data slot feeding the rows of
// the test of the same name.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
