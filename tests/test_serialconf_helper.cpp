// setup-serialconf, the helper that alone may change /etc/serial.conf: its request language as a
// table, and the binary on a tree of its own: what it holds of root while it waits, the block it
// writes, and what it refuses.

#include "SerialConfProtocol.h"
#include "ProcStatus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Eight port lines, the number the parser requires, all with the same IRQ, UART and baud base.
// 0x100 is the lowest address accepted (0xF8 is refused below), and ttyS63 is the highest device
// number.
const QByteArray kPorts = "/dev/ttyS4 port 0x300 irq 5 uart 16550A baud_base 115200\n"
                          "/dev/ttyS5 port 0x308 irq 5 uart 16550A baud_base 115200\n"
                          "/dev/ttyS6 port 0x310 irq 5 uart 16550A baud_base 115200\n"
                          "/dev/ttyS7 port 0x318 irq 5 uart 16550A baud_base 115200\n"
                          "/dev/ttyS8 port 0x100 irq 5 uart 16550A baud_base 115200\n"
                          "/dev/ttyS9 port 0x3F8 irq 5 uart 16550A baud_base 115200\n"
                          "/dev/ttyS10 port 0x330 irq 5 uart 16550A baud_base 115200\n"
                          "/dev/ttyS63 port 0x338 irq 5 uart 16550A baud_base 115200\n";

QByteArray apply(QByteArray ports = kPorts)
{
    // A request is an apply line, the port lines and an end line, each ending in a newline.
    return "apply\n" + ports + "end\n";
}

} // namespace

class TestSerialConfHelper : public QObject {
    Q_OBJECT

private slots:
    void requests_data();
    void requests();
    void commandLine();
    void writesTheBlockHoldingOnlyWhatItNeeds();
    void refusesRootUnderPkexec();
};

// A row pairs a request with a piece of the refusal text. parseRequest must refuse exactly the
// rows that have such a piece, and its reason must contain that piece.
void TestSerialConfHelper::requests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("refusal"); // empty: accepted

    QTest::newRow("apply") << apply() << "";
    QTest::newRow("remove") << QByteArray("remove\nend\n") << "";
    // IRQ 15 and baud base 921600 are accepted when every line uses them.
    QTest::newRow("X8 and IRQ 15") << apply(QByteArray(kPorts).replace("irq 5", "irq 15").replace("115200", "921600"))
                                   << "";
    QTest::newRow("IRQ 9, which stands for the list's 2") << apply(QByteArray(kPorts).replace("irq 5", "irq 9")) << "";
    // Without its final newline the request is incomplete, even though end is present.
    QTest::newRow("cut before the last newline") << apply().chopped(1) << "cut off";
    QTest::newRow("nothing") << QByteArray() << "cut off";
    // Seven lines, nine lines and a request without end all get the same refusal about the count
    // of port lines.
    QTest::newRow("seven ports") << apply(kPorts.left(kPorts.lastIndexOf("/dev/ttyS63"))) << "eight port lines";
    QTest::newRow("nine ports") << apply(kPorts + "/dev/ttyS11 port 0x340 irq 5 uart 16550A baud_base 115200\n")
                                << "eight port lines";
    QTest::newRow("no end") << QByteArray("apply\n" + kPorts) << "eight port lines";
    // remove takes no lines before end, so a path placed there is refused.
    QTest::newRow("remove with more") << QByteArray("remove\n/etc/passwd\nend\n") << "expected";
    QTest::newRow("another device") << apply(QByteArray(kPorts).replace("/dev/ttyS4 ", "/dev/ttyUSB0 "))
                                    << "port line 1";
    // Device numbers run from 0 to 63 and take no leading zero, so both ttyS64 and ttyS04 are
    // refused.
    QTest::newRow("device past ttyS63") << apply(QByteArray(kPorts).replace("/dev/ttyS63 ", "/dev/ttyS64 "))
                                        << "not a device ttyS0 to ttyS63";
    QTest::newRow("device with a leading zero") << apply(QByteArray(kPorts).replace("/dev/ttyS4 ", "/dev/ttyS04 "))
                                                << "not a device";
    QTest::newRow("same device twice") << apply(QByteArray(kPorts).replace("/dev/ttyS5 ", "/dev/ttyS4 "))
                                       << "ttyS4 is given twice";
    // Addresses must lie on the card's steps and be written in upper-case hex: 0xF8 is below
    // 0x100, 0x304 lies between the 8-apart addresses, and 0x3f8 is refused only for its case.
    QTest::newRow("address below the card's") << apply(QByteArray(kPorts).replace("0x100", "0xF8"))
                                              << "not an address of the card's ports";
    QTest::newRow("address off the steps") << apply(QByteArray(kPorts).replace("0x300", "0x304"))
                                           << "not an address of the card's ports";
    QTest::newRow("lower-case hex") << apply(QByteArray(kPorts).replace("0x3F8", "0x3f8"))
                                    << "not an address of the card's ports";
    QTest::newRow("IRQ outside the list") << apply(QByteArray(kPorts).replace("irq 5", "irq 8")) << "not an IRQ";
    // Changing the IRQ on one line is refused, because all lines must share one IRQ and one baud
    // base.
    QTest::newRow("two IRQs") << apply(QByteArray(kPorts).replace("0x308 irq 5", "0x308 irq 3"))
                              << "one IRQ and one baud base";
    QTest::newRow("another UART") << apply(QByteArray(kPorts).replace("16550A", "16950")) << "UART";
    QTest::newRow("another baud base") << apply(QByteArray(kPorts).replace("115200", "230400")) << "baud_base";
    // The line format is exact: an extra option or a doubled space makes the first line
    // unreadable.
    QTest::newRow("an option more") << apply(QByteArray(kPorts).replace("115200\n/dev/ttyS5", "115200 spd_vhi\n/dev/ttyS5"))
                                    << "port line 1";
    QTest::newRow("double space") << apply(QByteArray(kPorts).replace("port 0x300", "port  0x300")) << "port line 1";
    // 2000 bytes are refused for their length alone.
    QTest::newRow("too long") << QByteArray(2000, 'x') << "longer than";
}

void TestSerialConfHelper::requests()
{
    QFETCH(QByteArray, request);
    QFETCH(QString, refusal);
    // The request is given with an explicit size, so the bytes need not end in a NUL.
    const auto r = SerialConfHelper::parseRequest(std::string_view(request.constData(), std::size_t(request.size())));
    QCOMPARE(r.ok, refusal.isEmpty());
    if (!refusal.isEmpty())
        QVERIFY2(QString::fromStdString(r.why).contains(refusal), r.why.c_str());
}

// With the third argument true, no options are accepted but --root is refused; with it false,
// --root takes an absolute path only. A relative root and any other option are refused.
void TestSerialConfHelper::commandLine()
{
    const char* none[] = {"setup-serialconf"};
    QVERIFY(SerialConfHelper::parseCommandLine(1, none, true).ok);
    const char* root[] = {"setup-serialconf", "--root", "/tmp/x"};
    QVERIFY(SerialConfHelper::parseCommandLine(3, root, false).ok);
    QCOMPARE(SerialConfHelper::parseCommandLine(3, root, false).root, std::string("/tmp/x"));
    QVERIFY(!SerialConfHelper::parseCommandLine(3, root, true).ok);
    const char* relative[] = {"setup-serialconf", "--root", "x"};
    QVERIFY(!SerialConfHelper::parseCommandLine(3, relative, false).ok);
    const char* other[] = {"setup-serialconf", "--file", "/etc/passwd"};
    QVERIFY(!SerialConfHelper::parseCommandLine(3, other, false).ok);
}

// Runs the built helper on a temporary tree and checks its credentials while it is blocked on
// standard input, then sends a request and checks the file it wrote.
void TestSerialConfHelper::writesTheBlockHoldingOnlyWhatItNeeds()
{
    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("etc"))));
    // Reachable for nobody, whom the helper becomes.
    QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadOther | QFileDevice::ExeOther);
    // The file starts with an administrator's line, which must stay ahead of the inserted block.
    const QString conf = root.filePath(QStringLiteral("etc/serial.conf"));
    {
        QFile file(conf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# the administrator's\n");
    }
    QProcess helper;
    helper.start(QStringLiteral(SETUP_SERIALCONF_BINARY), {QStringLiteral("--root"), root.path()});
    QVERIFY(helper.waitForStarted(5000));
    // The request is held back so that the helper stays blocked while /proc/<pid>/status is read.
    const qint64 pid = helper.processId();
    // While it waits for its request.
    QTRY_VERIFY(statusField(pid, "NoNewPrivs") == "1");
    // Only a root run can change to uid 65534, so the identity and capability checks apply only
    // then; each of the tab-separated Uid fields must be 65534.
    if (geteuid() == 0) {
        for (const QByteArray& uid : statusField(pid, "Uid").split('\t'))
            QCOMPARE(uid, QByteArray("65534"));
        // An empty Groups field means no supplementary groups remain.
        QCOMPARE(statusField(pid, "Groups"), QByteArray());
        // CAP_CHOWN, CAP_DAC_OVERRIDE and CAP_FOWNER, nothing else, not even in the bounding set.
        QCOMPARE(statusField(pid, "CapEff"), QByteArray("000000000000000b"));
        QCOMPARE(statusField(pid, "CapPrm"), QByteArray("000000000000000b"));
        QCOMPARE(statusField(pid, "CapInh"), QByteArray("0000000000000000"));
        QCOMPARE(statusField(pid, "CapBnd"), QByteArray("000000000000000b"));
    }
    helper.write(apply());
    // Closing the write channel gives the helper end of input after end.
    helper.closeWriteChannel();
    QVERIFY(helper.waitForFinished(5000));
    // Success is reported as done on standard output, with exit code 0.
    QCOMPARE(helper.readAllStandardOutput(), QByteArray("done\n"));
    QCOMPARE(helper.exitCode(), 0);
    QFile file(conf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The block goes after the existing content, which stays first.
    QVERIFY(text.startsWith("# the administrator's\n# BEGIN TRELLIS card ports"));
    QVERIFY(text.contains(kPorts));
    if (geteuid() == 0)
        QCOMPARE(QFileInfo(conf).ownerId(), 0u);
    // A refused request changes nothing.
    QProcess refused;
    refused.start(QStringLiteral(SETUP_SERIALCONF_BINARY), {QStringLiteral("--root"), root.path()});
    // One port line with only an address, instead of eight complete lines: refused with exit 1 and
    // a "refused: " prefix.
    refused.write("apply\n/dev/ttyS4 port 0x300\nend\n");
    refused.closeWriteChannel();
    QVERIFY(refused.waitForFinished(5000));
    QCOMPARE(refused.exitCode(), 1);
    QVERIFY(refused.readAllStandardOutput().startsWith("refused: "));
    file.seek(0);
    // The same QFile is read again from the start and must match, byte for byte, what the first
    // run wrote.
    QCOMPARE(file.readAll(), text);
}

void TestSerialConfHelper::refusesRootUnderPkexec()
{
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With PKEXEC_UID set, --root is refused with exit 2 and a fixed message.
    env.insert(QStringLiteral("PKEXEC_UID"), QStringLiteral("1000"));
    helper.setProcessEnvironment(env);
    helper.start(QStringLiteral(SETUP_SERIALCONF_BINARY), {QStringLiteral("--root"), QStringLiteral("/tmp")});
    helper.closeWriteChannel();
    QVERIFY(helper.waitForFinished(5000));
    QCOMPARE(helper.exitCode(), 2);
    QCOMPARE(helper.readAllStandardOutput(), QByteArray("refused: --root is for tests, never under pkexec\n"));
}

QTEST_MAIN(TestSerialConfHelper)
#include "test_serialconf_helper.moc"
