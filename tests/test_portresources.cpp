// Port resources: the two stages of COMBasePanel, validation, the register writes and their
// protection against a second sequence or a close while the card is being written.

#include "MainFormHarness.h"

#include "Application.h"
#include "CardWriter.h"
#include "ScriptedCard.h"
#include "TBoardHighlight.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"
#include "TUpDown.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <array>

namespace {

using Write = std::pair<int, int>; // port, value

// The three box texts are compared character for character, so the form's wording and these
// constants must change together.
const QString kAccessText = QStringLiteral(
    "The setup program will now try to access the card. Only continue if the base address has been set "
    "correctly(Settings | Base Address) and the card is installed.");
const QString kBeforeWritingText = QStringLiteral(
    "The setup program will now write the port resources. If they conflict with another device in your "
    "system, "
    "neither may function once the DF jumper is removed. Are you sure you want to use these resources?");
const QString kAfterWritingText = QStringLiteral("The resources have been written to the card. You will now "
                                                 "need to shut down the stack, remove the DF jumper, "
                                                 "and start back up. Your card will then be ready for use!");

// Port addresses A..H used by the full-sequence tests.
constexpr std::array<int, 8> kAddresses = {0x100, 0x2F8, 0x3F8, 0x200, 0x208, 0x300, 0x3E8, 0x110};

// Both arrays list ports A to H, so index i pairs with kAddresses[i].
std::array<TUpDown*, 8> upDowns(const TMainForm& f)
{
    return {f.BaseUDA, f.BaseUDB, f.BaseUDC, f.BaseUDD, f.BaseUDE, f.BaseUDF, f.BaseUDG, f.BaseUDH};
}

std::array<QLineEdit*, 8> edits(const TMainForm& f)
{
    return {f.BaseEditA, f.BaseEditB, f.BaseEditC, f.BaseEditD,
            f.BaseEditE, f.BaseEditF, f.BaseEditG, f.BaseEditH};
}

// 1 or 2 when every child of the panel shows that stage, 0 for any mixture.
int stage(const TMainForm& f)
{
    // Stage 1 is exactly this group; every other direct child of the panel belongs to stage 2.
    const QList<QWidget*> firstGroup = {f.ConfigButton,  f.Label35,       f.LockRTSCheckA, f.LockRTSCheckB,
                                        f.LockRTSCheckC, f.LockRTSCheckD, f.LockRTSCheckE, f.LockRTSCheckF,
                                        f.LockRTSCheckG, f.LockRTSCheckH};
    bool first = true;
    bool second = true;
    // Only direct children count, so widgets nested deeper follow their container.
    const auto children = f.COMBasePanel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // isHidden reports an explicit hide, so the stage reads correctly on a form that was never
        // shown.
        const bool inFirst = firstGroup.contains(child);
        first = first && child->isHidden() != inFirst;
        second = second && child->isHidden() == inFirst;
    }
    // A panel with no direct children leaves both flags true and reads as stage 1.
    return first ? 1 : second ? 2 : 0;
}

QList<Write> writesOf(const MainFormHarness& h)
{
    // The tick of each access is dropped so that whole sequences can be compared by port and value
    // only.
    QList<Write> result;
    for (const auto& access : h.writes())
        result.append({access.port, access.value});
    return result;
}

// For each port, its index (1 to 8) goes to base+1 and its address divided by 8 to base+2. Then
// index 9 carries the IRQ and index 10 the lock RTS mask, making 20 writes. For base 0x300, port A
// at 0x100 gives (0x301, 1), (0x302, 0x20).
QList<Write> expectedSequence(int base, const std::array<int, 8>& addresses, int irq, int mask)
{
    QList<Write> result;
    for (int i = 0; i < 8; ++i)
        result << Write{base + 1, i + 1} << Write{base + 2, addresses[static_cast<std::size_t>(i)] / 8};
    result << Write{base + 1, 9} << Write{base + 2, irq} << Write{base + 1, 10} << Write{base + 2, mask};
    return result;
}

void configure(MainFormHarness& h)
{
    // The Access Warning that follows is answered from h.messages.answers. With no answer queued
    // it is accepted, as configureShowsSecondStage shows.
    h.form->ConfigButton->click();
}

// "Use These Resources": the click, then the card writes, which go on with the event loop
// running, and the closing box once they are done.
void use(MainFormHarness& h)
{
    h.form->UseButton->click();
    // The click returns before the card is written. The wait spins the event loop for up to ten
    // seconds until writing() is false.
    QTRY_VERIFY_WITH_TIMEOUT(!h.form->writing(), 10000);
}

void chooseAddresses(MainFormHarness& h, const std::array<int, 8>& addresses, int count = 8)
{
    const auto uds = upDowns(*h.form);
    // After configure each up-down sits at 1016 (0x3F8), so port C, whose address is 0x3F8, is the
    // case the step below handles. With count below 8, the later ports keep "***".
    for (int i = 0; i < count; ++i) {
        TUpDown* ud = uds[static_cast<std::size_t>(i)];
        const int address = addresses[static_cast<std::size_t>(i)];
        // An up-down already at the address asks nothing; come from below as a user would.
        if (ud->position() == address)
            ud->setPosition(address - 8);
        ud->setPosition(address);
    }
}

// The main window on screen with the "Port Resources" popup open over it; null if it is not.
TPopupForm* showResourcesPopup(TMainForm& f)
{
    f.show();
    // The popup needs the main window exposed first; callers fail with QVERIFY on null.
    if (!QTest::qWaitForWindowExposed(&f))
        return nullptr;
    // After ShowPopup the panel's window is the popup, as popupClosedDuringWrite checks.
    f.COMBaseHighlight->ShowPopup();
    return f.COMBaseHighlight->popup();
}

// The second stage filled in: every port at kAddresses, the IRQ list at `irqItem`; the boxes
// shown so far are forgotten.
void readyToUse(MainFormHarness& h, int irqItem)
{
    configure(h);
    chooseAddresses(h, kAddresses);
    h.form->IRQCombo->setCurrentIndex(irqItem);
    // Clearing the boxes lets callers count only what the Use click shows.
    h.messages.shown.clear();
}

void verifyPanelMessage(const MainFormHarness& h, const MessageRequest& box, const QString& caption,
                        const QString& text, MsgButtons buttons, MsgIcon icon)
{
    QCOMPARE(box.caption, caption);
    QCOMPARE(box.text, text);
    QCOMPARE(box.buttons, buttons);
    QCOMPARE(box.icon, icon);
    // The owner must be the panel's current window, either the main form or the popup it was moved
    // into.
    QCOMPARE(box.owner.data(), h.form->COMBasePanel->window());
}

// The names of the next tab stops after `from` in its window, as Tab visits them.
QStringList tabStopsAfter(QWidget* from, int count)
{
    QStringList names;
    QWidget* w = from;
    // Widgets without tab focus, hidden in the window or disabled are skipped, as Tab skips them.
    // Reaching from again ends the walk, so a short list fails the comparison instead of looping.
    while (names.size() < count) {
        w = w->nextInFocusChain();
        if (w == from)
            break;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(from->window()) && w->isEnabled())
            names << w->objectName();
    }
    return names;
}

} // namespace

// Records the keys pressed that reach the object it watches.
class KeysSeen : public QObject {
public:
    // Key codes in arrival order. Returning false lets each event go on to its target.
    QList<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent*>(event)->key();
        return false;
    }
};

class TestPortResources : public QObject {
    Q_OBJECT

private slots:
    void configureShowsSecondStage();
    void accessWarningCancelledChangesNothing();
    void invalidControlBaseAddressIsReported();
    void refusals_data();
    void refusals();
    void fullSequence_data();
    void fullSequence();
    void irqRegister_data();
    void irqRegister();
    void lockRtsMask_data();
    void lockRtsMask();
    void upDownArrowsAfterConfigure();
    void keys_data();
    void keys();
    void keyEventReachesHandler();
    void secondConfigurationStartsFromStars();
    void clickDuringWriteStartsNothing();
    void handlerDuringWriteSeesWriteInProgress();
    void formDestroyedDuringWriteWritesNothingMore();
    void closeDuringWriteWaitsForTheEnd_data();
    void closeDuringWriteWaitsForTheEnd();
    void panelEnterKeepsPairing();
    void popupClosedDuringWrite();
    void secondStageTabOrder_data();
    void keyboardGoesOnAtPortA();
    void secondStageTabOrder();
    void writeFailureIsReported_data();
    void writeFailureIsReported();
    void closeDuringFailedWriteStillCloses();
};

// With BaseEdit left as the form starts, configure asks once and sets the control base to 0x300.
// It shows every port as "***" with its up-down at the top, 1016, and no IRQ chosen; nothing is
// written yet.
void TestPortResources::configureShowsSecondStage()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    QCOMPARE(stage(f), 1);
    configure(h);
    QCOMPARE(stage(f), 2);
    QCOMPARE(h.messages.shown.size(), 1);
    verifyPanelMessage(h, h.messages.shown.first(), QStringLiteral("Access Warning"), kAccessText,
                       MsgButton::Ok | MsgButton::Cancel, MsgIcon::Question);
    QCOMPARE(f.ControlBaseAddress, std::uint16_t(0x300));
    for (QLineEdit* edit : edits(f))
        QCOMPARE(edit->text(), QStringLiteral("***"));
    for (TUpDown* ud : upDowns(f))
        QCOMPARE(ud->position(), 1016);
    QCOMPARE(f.IRQCombo->currentIndex(), -1);
    QVERIFY(h.writes().isEmpty());
}

void TestPortResources::accessWarningCancelledChangesNothing()
{
    // Cancel on the Access Warning keeps stage 1 and leaves ControlBaseAddress at 0 and the port
    // edits empty.
    MainFormHarness h;
    TMainForm& f = *h.form;
    h.messages.answers = {MsgButton::Cancel};
    configure(h);
    QCOMPARE(stage(f), 1);
    QCOMPARE(f.ControlBaseAddress, std::uint16_t(0));
    QCOMPARE(f.BaseEditA->text(), QString());
    QCOMPARE(h.messages.shown.size(), 1);
}

void TestPortResources::invalidControlBaseAddressIsReported()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    // A completed configuration at 2E0 first, so that there is a previous value to keep.
    f.BaseEdit->setText(QStringLiteral("2E0"));
    configure(h);
    chooseAddresses(h, kAddresses);
    f.IRQCombo->setCurrentIndex(0);
    use(h);
    QCOMPARE(stage(f), 1);
    h.messages.shown.clear();
    h.card.clear();

    // Text that is not hexadecimal is rejected after the Access Warning with a Stop box titled
    // with the application's name. The address stays 0x2E0, and since card.clear no access of any
    // kind reaches the card.
    f.BaseEdit->setText(QStringLiteral("3G0"));
    configure(h);
    QCOMPARE(h.messages.shown.size(), 2);
    const MessageRequest& error = h.messages.shown.at(1);
    QCOMPARE(error.caption, Application::title());
    QCOMPARE(error.text, QStringLiteral("\"3G0\" is not a valid hexadecimal value."));
    QCOMPARE(error.buttons, MsgButtons(MsgButton::Ok));
    QCOMPARE(error.icon, MsgIcon::Stop);
    QCOMPARE(stage(f), 1);
    QCOMPARE(f.ControlBaseAddress, std::uint16_t(0x2E0));
    QVERIFY(h.card.accesses().isEmpty());
}

void TestPortResources::refusals_data()
{
    // Ports are chosen from A onward, portsChosen of them; an IRQ may be picked; the confirmation
    // box may be cancelled.
    QTest::addColumn<int>("portsChosen");
    QTest::addColumn<bool>("irqChosen");
    QTest::addColumn<bool>("cancelConfirmation");
    QTest::addColumn<QString>("report"); // empty: the confirmation box was declined
    QTest::addColumn<QString>("focus");  // the control the keyboard goes on at

    // Ports are checked before the IRQ, and the report names the first port left at "***": none
    // chosen names A, seven chosen names H.
    QTest::newRow("nothing chosen names port A")
        << 0 << true << false << "base address for port A" << "BaseEditA";
    QTest::newRow("only port A chosen names port B")
        << 1 << true << false << "base address for port B" << "BaseEditB";
    QTest::newRow("seven ports chosen names port H")
        << 7 << true << false << "base address for port H" << "BaseEditH";
    QTest::newRow("no IRQ") << 8 << false << false << "IRQ for all ports" << "IRQCombo";
    QTest::newRow("confirmation cancelled") << 8 << true << true << "" << "UseButton";
}

void TestPortResources::refusals()
{
    QFETCH(int, portsChosen);
    QFETCH(bool, irqChosen);
    QFETCH(bool, cancelConfirmation);
    QFETCH(QString, report);
    QFETCH(QString, focus);
    MainFormHarness h;
    TMainForm& f = *h.form;
    configure(h);
    chooseAddresses(h, kAddresses, portsChosen);
    // Focus goes to UseButton first, so the expected focus shows where a refusal moved it, or that
    // cancelling left it in place.
    f.UseButton->setFocus();
    if (irqChosen)
        f.IRQCombo->setCurrentIndex(3);
    // The edit texts before the click, to show that a refusal clears none of them.
    const QStringList textsBefore = [&] {
        QStringList texts;
        for (QLineEdit* edit : edits(f))
            texts << edit->text();
        return texts;
    }();
    h.messages.shown.clear();
    if (cancelConfirmation)
        h.messages.answers = {MsgButton::Cancel};

    f.UseButton->click();

    QCOMPARE(stage(f), 2);
    QVERIFY(h.writes().isEmpty());
    QCOMPARE(h.messages.shown.size(), 1);
    if (report.isEmpty()) {
        verifyPanelMessage(h, h.messages.shown.first(), QStringLiteral("Confirmation"), kBeforeWritingText,
                           MsgButton::Ok | MsgButton::Cancel, MsgIcon::Question);
    } else {
        verifyPanelMessage(h, h.messages.shown.first(), QStringLiteral("Invalid Setting"),
                           QStringLiteral("Error: ") + report + QStringLiteral(" is invalid."), MsgButton::Ok,
                           MsgIcon::Warning);
    }
    for (int i = 0; i < 8; ++i)
        QCOMPARE(edits(f)[static_cast<std::size_t>(i)]->text(), textsBefore.at(i));
    QCOMPARE(f.IRQCombo->currentIndex(), irqChosen ? 3 : -1);
    // focusWidget is the focus the window remembers, so this works without the window on screen.
    QCOMPARE(f.COMBasePanel->window()->focusWidget()->objectName(), focus);
}

void TestPortResources::fullSequence_data()
{
    QTest::addColumn<QString>("baseText");
    QTest::addColumn<int>("base");       // where the writes go; 0: refused, nothing written
    QTest::addColumn<QString>("problem"); // a phrase of the refusal
    // Rows with base 0 are refused: 308 and CF7 by what the jumpers give, 12345 for exceeding 16
    // bits, and 60 and 0 for lying below 100.
    QTest::newRow("300") << "300" << 0x300 << QString();
    QTest::newRow("2E0") << "2E0" << 0x2E0 << QString();
    QTest::newRow("308, the jumpers give 300") << "308" << 0
                                              << "jumpers give 300 (shown as \"Actual: 300\" under Settings";
    QTest::newRow("CF7, whose ports include the PC's reset control") << "CF7" << 0 << "jumpers give F0 ";
    QTest::newRow("12345, beyond 16 bits") << "12345" << 0 << "The card cannot be set to 12345: its address jumpers give 340";
    QTest::newRow("60, the keyboard controller") << "60" << 0 << "below 100 belong to the PC's own devices";
    QTest::newRow("0") << "0" << 0 << "below 100 belong to the PC's own devices";
}

void TestPortResources::fullSequence()
{
    QFETCH(QString, baseText);
    QFETCH(int, base);
    QFETCH(QString, problem);
    MainFormHarness h;
    TMainForm& f = *h.form;
    f.BaseEdit->setText(baseText);
    configure(h);
    if (base == 0) {
        // Refused after the Access Warning: the first stage stays and nothing is ever written.
        QCOMPARE(h.messages.shown.size(), 2);
        const MessageRequest& box = h.messages.shown.at(1);
        // box.text is passed as its own expected value, so only caption, buttons, icon and owner
        // are compared here. The text is checked piece by piece below.
        verifyPanelMessage(h, box, QStringLiteral("Invalid Setting"), box.text, MsgButton::Ok, MsgIcon::Warning);
        QVERIFY2(box.text.startsWith(QStringLiteral("Error: control base address %1 is invalid. ").arg(baseText)),
                 qPrintable(box.text));
        QVERIFY2(box.text.contains(problem), qPrintable(box.text));
        // Every refusal text names the allowed range.
        QVERIFY2(box.text.contains(QLatin1String("100 to 3F0")), qPrintable(box.text));
        QCOMPARE(stage(f), 1);
        QCOMPARE(f.ControlBaseAddress, std::uint16_t(0));
        QVERIFY(h.writes().isEmpty());
        return;
    }
    QCOMPARE(f.ControlBaseAddress, std::uint16_t(base));
    chooseAddresses(h, kAddresses);
    f.IRQCombo->setCurrentIndex(3); // "5"
    h.messages.shown.clear();

    use(h);

    // All 20 writes go out with IRQ 5 and mask 0x00; the mode stays RS-485, which lockRtsMask
    // shows writes 0x00.
    QCOMPARE(writesOf(h), expectedSequence(base, kAddresses, 5, 0x00));
    // Every byte write is followed by a wait of more than 10 ticks.
    const auto writes = h.writes();
    // The ticks of consecutive writes must differ by more than 10; the first pair that is too
    // close ends the test function.
    for (qsizetype i = 1; i < writes.size(); ++i)
        QVERIFY(writes.at(i).tick - writes.at(i - 1).tick > 10);
    // The card is never read: the only read is the driver probe at start.
    int reads = 0;
    for (const auto& access : h.card.accesses())
        reads += access.write ? 0 : 1;
    QCOMPARE(reads, 1);
    QCOMPARE(stage(f), 1);
    // Two boxes: the confirmation before writing, and the closing box with an Information icon.
    QCOMPARE(h.messages.shown.size(), 2);
    verifyPanelMessage(h, h.messages.shown.at(1), QStringLiteral("Confirmation"), kAfterWritingText,
                       MsgButton::Ok | MsgButton::Cancel, MsgIcon::Information);
    QVERIFY(!f.writing());
}

void TestPortResources::irqRegister_data()
{
    // IRQ list items map to their numbers, and the items for A, C and F write 10, 12 and 15.
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("irq");
    QTest::newRow("2") << 0 << 2;
    QTest::newRow("7") << 5 << 7;
    QTest::newRow("A is 10") << 6 << 10;
    QTest::newRow("C is 12") << 8 << 12;
    QTest::newRow("F is 15") << 9 << 15;
}

void TestPortResources::irqRegister()
{
    QFETCH(int, item);
    QFETCH(int, irq);
    MainFormHarness h;
    configure(h);
    chooseAddresses(h, kAddresses);
    h.form->IRQCombo->setCurrentIndex(item);
    use(h);
    QCOMPARE(writesOf(h), expectedSequence(0x300, kAddresses, irq, 0x00));
    // The card's registers as the writes leave them: register 9 holds the IRQ, register 1 port A's
    // 0x100/8 = 0x20 and register 3 port C's 0x3F8/8 = 0x7F.
    QCOMPARE(int(h.card.reg(9)), irq);
    QCOMPARE(int(h.card.reg(1)), 0x20);
    QCOMPARE(int(h.card.reg(3)), 0x7F);
}

void TestPortResources::lockRtsMask_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("tickedBefore");
    QTest::addColumn<int>("mask");
    // RS-422 makes configure tick all eight lock RTS boxes and write 0xFF. The other modes clear
    // all eight, including B and G ticked by hand beforehand.
    QTest::newRow("RS-422 fits all eight") << 2 << false << 0xFF;
    QTest::newRow("RS-485 clears all eight") << 1 << false << 0x00;
    QTest::newRow("RS-485 replaces boxes ticked before") << 1 << true << 0x00;
    QTest::newRow("RS-232 clears all eight") << 0 << true << 0x00;
}

void TestPortResources::lockRtsMask()
{
    QFETCH(int, mode);
    QFETCH(bool, tickedBefore);
    QFETCH(int, mask);
    MainFormHarness h;
    TMainForm& f = *h.form;
    MainFormHarness::pick(f.ModeCombo, mode);
    if (tickedBefore) {
        QTest::mouseClick(f.LockRTSCheckB, Qt::LeftButton);
        QTest::mouseClick(f.LockRTSCheckG, Qt::LeftButton);
        QVERIFY(f.LockRTSCheckB->isChecked() && f.LockRTSCheckG->isChecked());
    }
    configure(h);
    for (QCheckBox* check : f.LockRTSChecks)
        QCOMPARE(check->isChecked(), mask == 0xFF);
    chooseAddresses(h, kAddresses);
    f.IRQCombo->setCurrentIndex(0);
    use(h);
    // The mask is the last write, to the data register 0x302.
    QCOMPARE(writesOf(h).last(), Write(0x302, mask));
    QCOMPARE(stage(f), 1);
    // Back in stage 1, box A still shows the mask that was written.
    QCOMPARE(f.LockRTSCheckA->isChecked(), mask == 0xFF);
}

void TestPortResources::upDownArrowsAfterConfigure()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    configure(h);
    // A click on the upper half of an up-down is its up arrow, on the lower half its down arrow.
    QTest::mouseClick(f.BaseUDA, Qt::LeftButton, {}, QPoint(f.BaseUDA->width() / 2, f.BaseUDA->height() / 4));
    // Up at the top leaves the position at 1016 but replaces "***" with "3F8". Down from 1016
    // gives 1008, shown as "3F0", and only the clicked port's edit changes.
    QCOMPARE(f.BaseEditA->text(), QStringLiteral("3F8"));
    QCOMPARE(f.BaseUDA->position(), 1016);
    QTest::mouseClick(f.BaseUDB, Qt::LeftButton, {},
                      QPoint(f.BaseUDB->width() / 2, f.BaseUDB->height() * 3 / 4));
    QCOMPARE(f.BaseEditB->text(), QStringLiteral("3F0"));
    QCOMPARE(f.BaseUDB->position(), 1008);
    QCOMPARE(f.BaseEditC->text(), QStringLiteral("***"));
}

void TestPortResources::keys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    // Page keys step 0x40 and arrows step 8, kept within 0x100..0x3F8. So 0x3C0 + 0x40 = 0x400
    // clamps to 0x3F8, and 0x100 - 0x40 stays at 0x100. Other keys change nothing.
    QTest::newRow("Page Up on 3C0 clamps") << 0x3C0 << int(Qt::Key_PageUp) << "3F8" << 1016;
    QTest::newRow("Page Up on 200") << 0x200 << int(Qt::Key_PageUp) << "240" << 0x240;
    QTest::newRow("Page Down on 100 keeps 100") << 0x100 << int(Qt::Key_PageDown) << "100" << 256;
    QTest::newRow("Page Down on 300") << 0x300 << int(Qt::Key_PageDown) << "2C0" << 0x2C0;
    QTest::newRow("Up arrow") << 0x200 << int(Qt::Key_Up) << "208" << 0x208;
    QTest::newRow("Down arrow") << 0x208 << int(Qt::Key_Down) << "200" << 0x200;
    QTest::newRow("Up arrow at the top") << 0x3F8 << int(Qt::Key_Up) << "3F8" << 1016;
    QTest::newRow("other key") << 0x208 << int(Qt::Key_A) << "208" << 0x208;
}

void TestPortResources::keys()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, position);
    MainFormHarness h;
    TMainForm& f = *h.form;
    configure(h);
    f.BaseUDF->setPosition(start);
    // The read-only edit lets these keys go on to its panel: seen there, the form did not eat them.
    KeysSeen panelKeys;
    f.COMBasePanel->installEventFilter(&panelKeys);
    QTest::keyClick(f.BaseEditF, Qt::Key(key));
    QCOMPARE(panelKeys.keys, QList<int>{key}); // the key went on to the edit
    QCOMPARE(f.BaseEditF->text(), text);
    QCOMPARE(f.BaseUDF->position(), position);
    // Port E beside it keeps its stars, so the keys act on the focused port only.
    QCOMPARE(f.BaseEditE->text(), QStringLiteral("***"));
}

// Two keys in a row on port D: 0x200 with Page Up gives 0x240, then Down gives 0x238.
void TestPortResources::keyEventReachesHandler()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    configure(h);
    f.BaseUDD->setPosition(0x200);
    QTest::keyClick(f.BaseEditD, Qt::Key_PageUp);
    QCOMPARE(f.BaseEditD->text(), QStringLiteral("240"));
    QTest::keyClick(f.BaseEditD, Qt::Key_Down);
    QCOMPARE(f.BaseEditD->text(), QStringLiteral("238"));
}

void TestPortResources::secondConfigurationStartsFromStars()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    configure(h);
    chooseAddresses(h, kAddresses);
    f.IRQCombo->setCurrentIndex(2);
    use(h);
    // A second configure after a completed write starts over from stars, top positions and no IRQ.
    QCOMPARE(stage(f), 1);
    configure(h);
    QCOMPARE(stage(f), 2);
    for (QLineEdit* edit : edits(f))
        QCOMPARE(edit->text(), QStringLiteral("***"));
    for (TUpDown* ud : upDowns(f))
        QCOMPARE(ud->position(), 1016);
    QCOMPARE(f.IRQCombo->currentIndex(), -1);
    // Nothing chosen yet: the first port is reported and nothing more is written.
    const auto writesBefore = h.writes().size();
    f.UseButton->click();
    QCOMPARE(h.messages.shown.last().text, QStringLiteral("Error: base address for port A is invalid."));
    QCOMPARE(h.writes().size(), writesBefore);
}

void TestPortResources::clickDuringWriteStartsNothing()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    readyToUse(h, 0);
    qsizetype writesAtSecondClick = -1;
    bool writingAtSecondClick = false;
    // The zero timer fires on a pass of the event loop inside use, after some bytes but before all
    // 20 are written. The second click there must neither restart nor duplicate the sequence.
    QTimer::singleShot(0, &f, [&] {
        writesAtSecondClick = h.writes().size();
        writingAtSecondClick = f.writing();
        f.UseButton->click();
    });
    use(h);
    QVERIFY(writesAtSecondClick > 0 && writesAtSecondClick < 20);
    QVERIFY(writingAtSecondClick);
    QCOMPARE(writesOf(h), expectedSequence(0x300, kAddresses, 2, 0x00));
    QCOMPARE(h.messages.shown.size(), 2); // one confirmation before, one after
    QCOMPARE(stage(f), 1);
}

void TestPortResources::handlerDuringWriteSeesWriteInProgress()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    readyToUse(h, 4);
    struct Seen {
        bool writing;
        int stage;
        qsizetype boxes;
        int loopLevel;
    };
    QList<Seen> seen;
    QTimer other; // any event served while the card is written
    connect(&other, &QTimer::timeout, &f, [&] {
        if (f.writing())
            seen.append({true, stage(f), h.messages.shown.size(), QThread::currentThread()->loopLevel()});
    });
    const int levelAtClick = QThread::currentThread()->loopLevel();
    // The 1 ms timer fires many times during the writes, and each firing that sees writing() true
    // records the state.
    other.start(1);
    use(h);
    other.stop();

    // At least two samples, so the writes spanned several passes of the event loop.
    QVERIFY(seen.size() >= 2);
    for (const Seen& s : seen) {
        // Run by the event loop between two bytes, not by a loop inside the write: the panel is
        // still in its second stage and only the confirmation before writing has been shown.
        QCOMPARE(s.loopLevel, levelAtClick);
        QCOMPARE(s.stage, 2);
        QCOMPARE(s.boxes, qsizetype(1));
    }
    QCOMPARE(writesOf(h), expectedSequence(0x300, kAddresses, 6, 0x00));
    QCOMPARE(stage(f), 1);
}

void TestPortResources::formDestroyedDuringWriteWritesNothingMore()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    readyToUse(h, 0);
    f.UseButton->click();
    // Waits for three bytes, then destroys the form mid-sequence.
    QTRY_VERIFY_WITH_TIMEOUT(h.writes().size() >= 3, 5000);
    QVERIFY(f.writing());
    h.form.reset();
    const qsizetype writtenBefore = h.writes().size();

    // A whole sequence of another writer outlasts any wait the form's writer still had pending.
    CardWriter later;
    QSignalSpy finished(&later, &CardWriter::finished);
    QVERIFY(later.start(0x200, {{1, 0x20}, {2, 0x21}}));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
    const auto writes = h.writes();
    // The two pairs give exactly four writes, all to 0x201 or 0x202, so the destroyed form's
    // writer added none.
    QCOMPARE(writes.size(), writtenBefore + 4);
    for (qsizetype i = writtenBefore; i < writes.size(); ++i)
        QVERIFY(writes.at(i).port == 0x201 || writes.at(i).port == 0x202);
    QCOMPARE(h.messages.shown.size(), 1); // no closing box for a form that is gone
}

void TestPortResources::closeDuringWriteWaitsForTheEnd_data()
{
    // The window's close and the Exit command must behave alike.
    QTest::addColumn<bool>("viaExitCommand");
    QTest::newRow("window closed") << false;
    QTest::newRow("Exit command") << true;
}

void TestPortResources::closeDuringWriteWaitsForTheEnd()
{
    QFETCH(bool, viaExitCommand);
    MainFormHarness h;
    TMainForm& f = *h.form;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    configure(h);
    chooseAddresses(h, kAddresses);
    f.IRQCombo->setCurrentIndex(9);
    bool openAfterClose = false;
    qsizetype writesAtClose = -1;
    // Closing mid-write does not close yet. The window stays visible, the IRQ 15 sequence
    // completes and the closing box is shown; only then is the window hidden.
    QTimer::singleShot(0, &f, [&] {
        writesAtClose = h.writes().size();
        if (viaExitCommand)
            f.Exit2->trigger();
        else
            f.close();
        openAfterClose = f.isVisible();
    });
    use(h);
    QVERIFY(writesAtClose > 0 && writesAtClose < 20);
    QVERIFY(openAfterClose);
    QCOMPARE(writesOf(h), expectedSequence(0x300, kAddresses, 15, 0x00));
    QCOMPARE(h.messages.shown.last().text, kAfterWritingText);
    QVERIFY(!f.isVisible());
}

void TestPortResources::panelEnterKeepsPairing()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    // The panel announces each time the focus moves into it from outside.
    emit f.COMBasePanel->entered();
    emit f.COMBasePanel->entered();
    // The repeated entered signals must not shift which edit each up-down drives: moving H shows
    // in edit H, G keeps its stars, and LockRTSChecks stays ordered A to H.
    configure(h);
    f.BaseUDH->setPosition(0x180);
    QCOMPARE(f.BaseEditH->text(), QStringLiteral("180"));
    QCOMPARE(f.BaseEditG->text(), QStringLiteral("***"));
    QCOMPARE(f.LockRTSChecks[7], f.LockRTSCheckH);
    QCOMPARE(f.LockRTSChecks[0], f.LockRTSCheckA);
}

void TestPortResources::popupClosedDuringWrite()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    TPopupForm* popup = showResourcesPopup(f);
    QVERIFY(popup);
    QCOMPARE(f.COMBasePanel->window(), popup);
    configure(h);
    chooseAddresses(h, kAddresses);
    f.IRQCombo->setCurrentIndex(1);
    // The popup is closed on a pass of the event loop during the writes. The writes still
    // complete, the panel stays in the hidden popup, and its closing box is still owned by the
    // popup.
    QTimer::singleShot(0, popup, [popup] { popup->close(); });
    use(h);
    QCOMPARE(writesOf(h), expectedSequence(0x300, kAddresses, 3, 0x00));
    QVERIFY(!popup->isVisible());
    QCOMPARE(f.COMBasePanel->window(), popup);
    QCOMPARE(stage(f), 1);
    // The boxes belong to the window the panel is in.
    QCOMPARE(h.messages.shown.last().owner.data(), popup);
    QVERIFY(f.isVisible());
    // Focus left in the hidden popup must not reach half-destroyed panels with the form.
    h.form.reset();
}

void TestPortResources::secondStageTabOrder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QStringList>("next");
    // The walk from an edit skips the stage-1 widgets, which are hidden after configure.
    QTest::newRow("the port edits in the layout's order")
        << QStringLiteral("BaseEditA")
        << QStringList{QStringLiteral("BaseEditB"), QStringLiteral("BaseEditC"), QStringLiteral("BaseEditD"),
                       QStringLiteral("BaseEditE"), QStringLiteral("BaseEditF"), QStringLiteral("BaseEditG"),
                       QStringLiteral("BaseEditH")};
    QTest::newRow("port H goes to the IRQ list, then the panel's button, then the popup's")
        << QStringLiteral("BaseEditH")
        << QStringList{QStringLiteral("IRQCombo"),       QStringLiteral("UseButton"),
                       QStringLiteral("PreviousButton"), QStringLiteral("NextButton"),
                       QStringLiteral("DoneButton"),     QStringLiteral("StatusMemo")};
    // The chain wraps from the popup's memo back to port A.
    QTest::newRow("the memo leads back to port A")
        << QStringLiteral("StatusMemo") << QStringList{QStringLiteral("BaseEditA")};
}

void TestPortResources::secondStageTabOrder()
{
    QFETCH(QString, from);
    QFETCH(QStringList, next);
    MainFormHarness h;
    TMainForm& f = *h.form;
    TPopupForm* popup = showResourcesPopup(f);
    QVERIFY(popup);
    configure(h);
    QCOMPARE(stage(f), 2);
    auto* start = popup->findChild<QWidget*>(from);
    QVERIFY(start);
    QCOMPARE(tabStopsAfter(start, next.size()), next);
}

void TestPortResources::keyboardGoesOnAtPortA()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    TPopupForm* popup = showResourcesPopup(f);
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowActive(popup));
    // Space on the focused Configure button runs configure as a click does. Focus then moves to
    // port A, where Up fills in "3F8".
    f.ConfigButton->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.ConfigButton);
    QTest::keyClick(f.ConfigButton, Qt::Key_Space);
    QCOMPARE(stage(f), 2);
    QTRY_COMPARE(QApplication::focusWidget(), f.BaseEditA);
    QCOMPARE(f.BaseEditA->text(), QStringLiteral("***"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(f.BaseEditA->text(), QStringLiteral("3F8"));
}

void TestPortResources::writeFailureIsReported_data()
{
    // A non-empty openError makes opening the card fail, so no write is tried. later answers after
    // a while instead of at once. writesThatReach is how many writes succeed before the next one
    // fails, with -1 for no limit. writesTried is the length of the expected prefix that was
    // attempted.
    QTest::addColumn<QString>("openError");
    QTest::addColumn<bool>("later");
    QTest::addColumn<int>("writesThatReach");
    QTest::addColumn<int>("writesTried");
    QTest::addColumn<QString>("text");
    QTest::newRow("no port access at all")
        << QStringLiteral("this machine gives no access to I/O ports") << false << -1 << 0
        << QStringLiteral(
               "The port resources were not written to the card: this machine gives no access to I/O ports.");
    QTest::newRow("authorization refused after the prompt")
        << QStringLiteral("the authorization was refused or cancelled") << true << -1 << 0
        << QStringLiteral("The port resources were not written to the card: the authorization was refused or "
                          "cancelled.");
    QTest::newRow("the first byte does not reach its port")
        << QString() << false << 0 << 1
        << QStringLiteral(
               "The port resources were not written to the card: the port helper ended unexpectedly.");
    // Five bytes reach the card, and the sixth, the one that fails, is still recorded as tried.
    QTest::newRow("the helper dies after five bytes")
        << QString() << true << 5 << 6
        << QStringLiteral(
               "The port resources were not written to the card: the port helper ended unexpectedly.");
}

void TestPortResources::writeFailureIsReported()
{
    QFETCH(QString, openError);
    QFETCH(bool, later);
    QFETCH(int, writesThatReach);
    QFETCH(int, writesTried);
    QFETCH(QString, text);
    ScriptedCard card;
    card.openError = openError;
    card.openAnswer = later ? ScriptedCard::OpenAnswer::AfterAWhile : ScriptedCard::OpenAnswer::AtOnce;
    card.writesThatReach = writesThatReach;
    MainFormHarness h(&card);
    TMainForm& f = *h.form;
    readyToUse(h, 3);

    use(h);

    // The card is opened exactly once during the failed Use click.
    QCOMPARE(card.opens, 1);
    QCOMPARE(h.messages.shown.size(), 2);
    QCOMPARE(h.messages.shown.at(0).caption, QStringLiteral("Confirmation"));
    QCOMPARE(h.messages.shown.at(0).text, kBeforeWritingText);
    verifyPanelMessage(h, h.messages.shown.at(1), QStringLiteral("Card Not Written"), text, MsgButton::Ok,
                       MsgIcon::Stop);
    // The panel keeps its second stage and every choice; nothing further is written.
    QCOMPARE(stage(f), 2);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(upDowns(f)[static_cast<std::size_t>(i)]->position(),
                 kAddresses[static_cast<std::size_t>(i)]);
    QCOMPARE(f.IRQCombo->currentIndex(), 3);
    // A short wait lets anything still pending run, so a write after the failure would show in the
    // comparisons below.
    QTest::qWait(100);
    QList<Write> tried;
    for (const auto& access : writesOf(card))
        tried.append({access.port, access.value});
    // mid(0, n) is the first n writes of the full sequence, and n is 0 for the open failures.
    QCOMPARE(tried, expectedSequence(0x300, kAddresses, 5, 0x00).mid(0, writesTried));
    QCOMPARE(h.messages.shown.size(), 2);

    // A second try once the library works again writes everything.
    card.openError.clear();
    card.writesThatReach = -1;
    // Clearing the recorded accesses lets the retry be checked on its own.
    card.clear();
    use(h);
    QCOMPARE(h.messages.shown.last().text, kAfterWritingText);
    QCOMPARE(stage(f), 1);
}

// A failed open while an exit is pending: the window stays open until the failure box is shown,
// then closes, and the closing box of a successful write never appears.
void TestPortResources::closeDuringFailedWriteStillCloses()
{
    ScriptedCard card;
    card.openError = QStringLiteral("the authorization was refused or cancelled");
    card.openAnswer = ScriptedCard::OpenAnswer::AfterAWhile;
    MainFormHarness h(&card);
    TMainForm& f = *h.form;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    configure(h);
    chooseAddresses(h, kAddresses);
    f.IRQCombo->setCurrentIndex(9);
    bool openAfterClose = false;
    QTimer::singleShot(0, &f, [&] {
        f.Exit2->trigger();
        openAfterClose = f.isVisible();
    });
    use(h);
    QVERIFY(openAfterClose);
    QCOMPARE(h.messages.shown.last().caption, QStringLiteral("Card Not Written"));
    QVERIFY(!f.isVisible());
    for (const auto& box : h.messages.shown)
        QVERIFY(box.text != kAfterWritingText);
}

QTEST_MAIN(TestPortResources)
#include "test_portresources.moc"
