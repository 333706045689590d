// "Linux Serial Ports" after a write: the eight rows for the choices written, the kernel parameter,
// the block for /etc/serial.conf; "Configure Linux" through the serial configuration helper on a
// tree of the test's own, what a refusing helper is reported as, and "Copy".

#include "FakeSerialSystem.h"
#include "LinuxPortsForm.h"
#include "MainFormHarness.h"
#include "ScriptedCard.h"
#include "TUpDown.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The test's own system root, where the window reads /sys and the helper of this build writes.
struct FakeRoot : FakeSystem {
    FakeRoot() : FakeSystem(kLegacyDevices, 4)
    {
        // Seeds serial.conf with one line of its own. The tests compare against it to show that
        // showing the rows leaves the file alone and that Configure keeps this line at the top.
        put(conf(), "# the administrator's\n");
        // Every test declares FakeRoot before its MainFormHarness, so these variables are set
        // before the window and helper read them. The harness, declared later, is destroyed first,
        // and only then does the destructor clear them.
        qputenv("SETUP_SERIAL_ROOT", dir.path().toLocal8Bit());
        qputenv("SETUP_SERIALCONF", "helper-simulate");
    }
    // Also clears SETUP_SERIALCONF_HELPER, which only refusalIsReported sets, so a refusing helper
    // cannot carry over into a later test in the same process.
    ~FakeRoot()
    {
        qunsetenv("SETUP_SERIAL_ROOT");
        qunsetenv("SETUP_SERIALCONF");
        qunsetenv("SETUP_SERIALCONF_HELPER");
    }
};

// Writes the card: ports at `addresses`, the IRQ list's item `irq`, the clock jumper's item.
TLinuxPortsForm* writeCard(MainFormHarness& h, const std::array<int, 8>& addresses, const QString& irq, int clock)
{
    TMainForm& f = *h.form;
    // The clock item is picked before ConfigButton is pressed. Index 1 gives baud_base 921600 in
    // the rows and index 0 gives 115200, as the tests below expect.
    MainFormHarness::pick(f.ClockCombo, clock);
    // One Ok answers the Access Warning box that ConfigButton raises.
    h.messages.answers = {MsgButton::Ok};
    f.ConfigButton->click();
    const std::array<TUpDown*, 8> upDowns = {f.BaseUDA, f.BaseUDB, f.BaseUDC, f.BaseUDD,
                                             f.BaseUDE, f.BaseUDF, f.BaseUDG, f.BaseUDH};
    for (std::size_t i = 0; i < upDowns.size(); ++i) {
        // Each spinner is first moved somewhere else: 0x108 when the target is 0x100, otherwise
        // 0x100. The second call is then a change even if the spinner already sat at the target,
        // so whatever reacts to a change runs for every port.
        upDowns[i]->setPosition(addresses[i] == 0x100 ? 0x108 : 0x100);
        upDowns[i]->setPosition(addresses[i]);
    }
    f.IRQCombo->setCurrentText(irq);
    // Two Ok answers are queued for the boxes the Use button may show during the write.
    h.messages.answers = {MsgButton::Ok, MsgButton::Ok};
    f.UseButton->click();
    // Waits up to ten seconds for the write to finish and gives nullptr if it is still running.
    // Otherwise the result is whatever linuxPorts() holds, which noWindowWhenTheCardWasNotWritten
    // expects to be null when the card could not be opened.
    if (!QTest::qWaitFor([&f] { return !f.writing(); }, 10000))
        return nullptr;
    return f.linuxPorts();
}

// Returns the texts of row r from left to right. Every cell in that row must already have an item,
// because item() is dereferenced without a check.
QStringList row(const QTableWidget* table, int r)
{
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells << table->item(r, c)->text();
    return cells;
}

// Port A is at 0x3F8, B to G run from 0x300 in steps of 8, and H is at 0x100. writeCard moves the
// spinners to these in order A to H.
constexpr std::array<int, 8> kAddresses = {0x3F8, 0x300, 0x308, 0x310, 0x318, 0x320, 0x328, 0x100};

} // namespace

class TestLinuxPorts : public QObject {
    Q_OBJECT

private slots:
    void rowsForTheChoicesWritten();
    void configureWritesTheBlock();
    void refusalIsReported();
    void copyGivesTheCommands();
    void noWindowWhenTheCardWasNotWritten();
};

void TestLinuxPorts::rowsForTheChoicesWritten()
{
    FakeRoot root;
    MainFormHarness h;
    // IRQ item 2 and clock item 1 appear in the rows as irq 9 and baud_base 921600.
    TLinuxPortsForm* form = writeCard(h, kAddresses, QStringLiteral("2"), 1);
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QCOMPARE(form->windowTitle(), QStringLiteral("Linux Serial Ports"));
    QCOMPARE(form->parentWidget(), h.form.get());
    QVERIFY(!form->isModal());
    QCOMPARE(form->Rows->rowCount(), 8);
    // Port A at the first legacy device's address keeps it; the others take new devices.
    QCOMPARE(row(form->Rows, 0), (QStringList{"A", "/dev/ttyS0", "3F8", "9", "16550A", "921600"}));
    // Ports B to H take new devices upward from /dev/ttyS4 in port order, so H lands on ttyS10.
    QCOMPARE(row(form->Rows, 1), (QStringList{"B", "/dev/ttyS4", "300", "9", "16550A", "921600"}));
    QCOMPARE(row(form->Rows, 7), (QStringList{"H", "/dev/ttyS10", "100", "9", "16550A", "921600"}));
    // With ttyS10 as the highest device in use, the kernel must allow eleven UARTs, 0 through 10.
    QVERIFY2(form->KernelLabel->text().contains(QStringLiteral("Add 8250.nr_uarts=11 to the GRUB_CMDLINE_LINUX line")),
             qPrintable(form->KernelLabel->text()));
    QVERIFY(form->BlockMemo->toPlainText().contains(
        QStringLiteral("/dev/ttyS10 port 0x100 irq 9 uart 16550A baud_base 921600\n")));
    // Only the window was opened, so the file still holds the seeded line alone.
    QCOMPARE(root.confText(), QByteArray("# the administrator's\n")); // shown only
}

void TestLinuxPorts::configureWritesTheBlock()
{
    FakeRoot root;
    MainFormHarness h;
    // IRQ item 5 with clock item 0 gives irq 5 and baud_base 115200 in the written block.
    TLinuxPortsForm* form = writeCard(h, kAddresses, QStringLiteral("5"), 0);
    QVERIFY(form);
    QTest::mouseClick(form->ConfigureButton, Qt::LeftButton);
    // The helper's result arrives later, so the status is polled for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(form->StatusLabel->text().startsWith(
                                 QStringLiteral("Written to /etc/serial.conf. The ports work after the next start.")),
                             10000);
    const QByteArray text = root.confText();
    // The block is added after the administrator's existing line, not in place of it.
    QVERIFY2(text.startsWith("# the administrator's\n# BEGIN TRELLIS card ports"), text.constData());
    QVERIFY(text.contains("/dev/ttyS0 port 0x3F8 irq 5 uart 16550A baud_base 115200\n"));
    QVERIFY(form->ConfigureButton->isEnabled());
    // Close hides it; it is the main form's, and comes back with the next write.
    QTest::mouseClick(form->CloseButton, Qt::LeftButton);
    QVERIFY(!form->isVisible());
    // A second write hands back the same window object and shows it again rather than building a
    // new one.
    QCOMPARE(writeCard(h, kAddresses, QStringLiteral("5"), 0), form);
    QVERIFY(form->isVisible());
}

void TestLinuxPorts::refusalIsReported()
{
    FakeRoot root;
    const QString refuser = root.dir.filePath(QStringLiteral("refusing-helper"));
    // The script prints one line and exits with 1. The '"'"' sequence is the shell way to put a
    // single quote inside a single-quoted string.
    FakeRoot::put(refuser, "#!/bin/sh\necho 'refused: not an IRQ of the card'\"'\"'s list'\nexit 1\n");
    // Owner read and execute permissions are enough for the script to be run as the helper.
    QFile::setPermissions(refuser, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    qputenv("SETUP_SERIALCONF_HELPER", refuser.toLocal8Bit());
    MainFormHarness h;
    TLinuxPortsForm* form = writeCard(h, kAddresses, QStringLiteral("5"), 0);
    QVERIFY(form);
    QTest::mouseClick(form->ConfigureButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(form->StatusLabel->text().contains(QStringLiteral("was not changed")), 10000);
    // The helper's printed line follows "the helper" in the status, with a full stop added.
    QCOMPARE(form->StatusLabel->text(),
             QStringLiteral("/etc/serial.conf was not changed: the helper refused: not an IRQ of the card's list."));
    QCOMPARE(root.confText(), QByteArray("# the administrator's\n"));
}

void TestLinuxPorts::copyGivesTheCommands()
{
    FakeRoot root;
    MainFormHarness h;
    // IRQ item A becomes irq 10 in the block but is passed to the command as --irq A. Clock item 0
    // becomes --clock x1.
    TLinuxPortsForm* form = writeCard(h, kAddresses, QStringLiteral("A"), 0);
    QVERIFY(form);
    QTest::mouseClick(form->CopyButton, Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    // The clipboard holds exactly what commands() returns: the block, the setup-card command, the
    // kernel parameter and the GRUB update.
    QCOMPARE(copied, form->commands());
    QVERIFY(copied.contains(QStringLiteral("/dev/ttyS0 port 0x3F8 irq 10 uart 16550A baud_base 115200\n")));
    QVERIFY(copied.contains(QStringLiteral("sudo setup-card linux-config --port A=3F8 --port B=300 --port C=308 "
                                           "--port D=310 --port E=318 --port F=320 --port G=328 --port H=100 "
                                           "--irq A --clock x1 --apply\n")));
    QVERIFY(copied.contains(QStringLiteral("8250.nr_uarts=11")));
    QVERIFY(copied.contains(QStringLiteral("sudo update-grub")));
    QCOMPARE(form->StatusLabel->text(), QStringLiteral("The commands are in the clipboard."));
}

void TestLinuxPorts::noWindowWhenTheCardWasNotWritten()
{
    FakeRoot root;
    ScriptedCard failing;
    failing.openError = QStringLiteral("this machine gives no access to I/O ports");
    MainFormHarness h(&failing);
    // The scripted card fails to open, so the write produces no Linux ports window and writeCard
    // must return null.
    QVERIFY(!writeCard(h, kAddresses, QStringLiteral("5"), 0));
}

QTEST_MAIN(TestLinuxPorts)
#include "test_linuxports.moc"
