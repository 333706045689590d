// setup-card, the terminal program: its command lines and configuration files with their output,
// messages and exit status, run as a user would run the binary; and the agreement with the window
// on the jumpers for a set of choices and on the bytes written for a set of port resources.

#include "CardCommand.h"
#include "JumperReport.h"
#include "FakeSerialSystem.h"
#include "MainFormHarness.h"
#include "TUpDown.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>
#include <unistd.h>

namespace {

// The outcome of one run: status is the exit code, or -1 when the run timed out or crashed; writes
// and ticks are parallel lists read from the simulated card's log.
struct Run {
    int status = -1;
    QString out;
    QString err;
    QList<std::pair<int, int>> writes; // port, value, from the simulated card's log
    QList<int> ticks;                  // when each write went out, in ms
};

// Runs the binary on the simulated card (or with `environment` added), input on its standard input.
Run runCard(const QStringList& args, const QStringList& environment = {}, const QByteArray& input = {},
            const QString& program = QStringLiteral(SETUP_CARD_BINARY))
{
    // One directory serves every call in the test run; the log is removed first so that writes
    // from an earlier run cannot show up in this one.
    static QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("card.log"));
    QFile::remove(log);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // SETUP_PORTIO=simulate sends the binary's port writes to the simulated card, which logs them
    // to SETUP_PORTIO_LOG. The environment entries are inserted afterwards, so a test can override
    // both.
    env.insert(QStringLiteral("SETUP_PORTIO"), QStringLiteral("simulate"));
    env.insert(QStringLiteral("SETUP_PORTIO_LOG"), log);
    for (const QString& entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.start(program, args);
    process.write(input);
    // Closing the channel gives the binary end of file, so it cannot block waiting on standard
    // input.
    process.closeWriteChannel();
    Run run;
    if (!process.waitForFinished(20000))
        return run;
    // A crash gives -1 too, never an exit code.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    QFile file(log);
    if (file.open(QIODevice::ReadOnly)) {
        // A line such as "W 0301 7F t=123" gives a four-digit hex port, a two-digit hex value and
        // a time in milliseconds; other lines are ignored.
        static const QRegularExpression write(QStringLiteral("^W ([0-9A-F]{4}) ([0-9A-F]{2}) t=(\\d+)$"));
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const auto m = write.match(line);
            if (m.hasMatch()) {
                run.writes.append({m.captured(1).toInt(nullptr, 16), m.captured(2).toInt(nullptr, 16)});
                run.ticks.append(m.captured(3).toInt());
            }
        }
    }
    return run;
}

QString writeFile(const QString& name, const QByteArray& text)
{
    // Every file lives in one shared directory, and Truncate makes each call's path hold only the
    // given text, even when the name repeats.
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
    return path;
}

// A complete write configuration: control base 300, all eight ports, IRQ 5, and ports C and D in
// RS-422. Tests build bad cases from it by editing single lines.
const QByteArray kStack = "# the stack of line 4\n"
                          "base = 300\n"
                          "port=A=3F8\nport=B=2F8\nport=C=3E8\nport=D=2E8\n"
                          "port=E=100\nport=F=108\nport=G=110\nport=H=118\n"
                          "irq=5\n"
                          "rs422=C,D\n";

// The same eight ports as options; mid(2) drops the A pair so that a row can supply its own port
// A.
const QStringList kPortOptions = {"--port", "A=3F8", "--port", "B=2F8", "--port", "C=3E8", "--port", "D=2E8",
                                  "--port", "E=100", "--port", "F=108", "--port", "G=110", "--port", "H=118"};

} // namespace

class TestSetupCard : public QObject {
    Q_OBJECT

private slots:
    void commandLines_data();
    void commandLines();
    void configFiles_data();
    void configFiles();
    void writesTheRegistersWithTheirWaits();
    void throughTheHelper();
    void questionsWithoutATerminal();
    void ordinaryUserWithoutTheHelper();
    void linuxConfiguration_data();
    void linuxConfiguration();
    void linuxBlockWrittenReplacedAndRemoved();
    void writeShowsTheLinuxRows();
    void jumpersAgreeWithTheWindow_data();
    void jumpersAgreeWithTheWindow();
    void writesAgreeWithTheWindow_data();
    void writesAgreeWithTheWindow();
};

// Each row runs the binary on the simulated card. out and err are pieces to find, and written says
// whether the full twenty port writes took place. In these rows status 2 is a usage error, 1 a
// refused check and 0 success.
void TestSetupCard::commandLines_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");    // a piece of the standard output
    QTest::addColumn<QString>("err");    // a piece of the error output ("" when there must be none)
    QTest::addColumn<bool>("written");

    // A write command line that parses but lacks --irq and --yes, so each row adds the part it
    // tests.
    const QStringList write = QStringList{"write", "--base", "300"} + kPortOptions;
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Exit status: 0 printed or written" << "" << false;
    // Help given after a command still exits 0, and its output includes the jumpers usage line.
    QTest::newRow("help after a command") << QStringList{"write", "-h"} << 0 << "Usage: setup-card jumpers" << ""
                                          << false;
    QTest::newRow("version") << QStringList{"--version"} << 0 << "setup-card 1." << "" << false;
    QTest::newRow("no command") << QStringList{} << 2 << "" << "a command is missing (jumpers, write or linux-config)" << false;
    QTest::newRow("unknown command") << QStringList{"program"} << 2 << ""
                                     << "unknown command \"program\" (expected jumpers, write or linux-config)" << false;
    QTest::newRow("defaults") << QStringList{"jumpers"} << 0
                              << "  A4 fitted  A5 fitted  A6 fitted  A7 fitted  A8 open  A9 open  DF open  X8 open\n"
                              << "" << false;
    // 2E8 cannot be reached with the base jumpers; the binary reports the address the jumpers give
    // and still exits 0.
    QTest::newRow("base as in the issue") << QStringList{"jumpers", "--base", "2E8", "--mode", "rs422"} << 0
                                          << "2E8 cannot be set on the card. Actual: 2E0" << "" << false;
    // Options also accept the --name=value form.
    QTest::newRow("option=value") << QStringList{"jumpers", "--mode=rs232", "--clock=x8"} << 0
                                  << "  32 fitted  85 open  R8 open  4x open  42 open  RL open  TL open" << ""
                                  << false;
    QTest::newRow("drawing of a fitted column jumper") << QStringList{"jumpers", "--mode", "RS422", "--load", "both"}
                                                       << 0 << "    RL [o o]\n    TL [o o]\n" << "" << false;
    QTest::newRow("json") << QStringList{"jumpers", "--format", "json", "--ports", "disabled"} << 0
                          << "{\"name\": \"DF\", \"fitted\": true}" << "" << false;
    // The default mode is RS-485, so --no-auto-rts needs no --mode; it leaves R8 open.
    QTest::newRow("RS-485 without Auto RTS") << QStringList{"jumpers", "--no-auto-rts"} << 0 << "  R8 open" << ""
                                             << false;
    QTest::newRow("Auto RTS outside RS-485") << QStringList{"jumpers", "--mode", "rs232", "--auto-rts"} << 2 << ""
                                             << "--auto-rts: only RS-485 has Auto RTS" << false;
    // In RS-485 only the transmit lines can be terminated, so rx is a usage error.
    QTest::newRow("receive termination in RS-485") << QStringList{"jumpers", "--load", "rx"} << 2 << ""
                                                   << "--load: RS-485 terminates the transmit lines only" << false;
    QTest::newRow("unknown mode") << QStringList{"jumpers", "--mode", "rs999"} << 2 << ""
                                  << "--mode: \"rs999\" is not one of rs232, rs485 or rs422" << false;
    QTest::newRow("value missing") << QStringList{"jumpers", "--base"} << 2 << "" << "--base: a value is missing"
                                   << false;
    QTest::newRow("base not hexadecimal") << QStringList{"jumpers", "--base", "3G0"} << 2 << ""
                                          << "--base: \"3G0\" is not a valid hexadecimal value." << false;
    QTest::newRow("unknown option") << QStringList{"jumpers", "--speed", "9600"} << 2 << ""
                                    << "unknown option \"--speed\" for jumpers" << false;
    QTest::newRow("written") << write + QStringList{"--irq", "5", "--rs422", "C,D", "--yes"} << 0
                             << "The resources have been written to the card." << "" << true;
    QTest::newRow("port letter outside A to H") << QStringList{"write", "--base", "300", "--port", "I=300"} << 2 << ""
                                                << "--port: \"I\" is not a port (expected A to H)" << false;
    QTest::newRow("port address not hexadecimal")
        << QStringList{"write", "--base", "300", "--port", "A=3X8"} << 2 << ""
        << "--port: port A: \"3X8\" is not a valid hexadecimal value." << false;
    QTest::newRow("port without address") << QStringList{"write", "--base", "300", "--port", "A"} << 2 << ""
                                          << "--port: \"A\" is not a port and its address" << false;
    // Port letters ignore case, so c=200 collides with C=3E8 from kPortOptions.
    QTest::newRow("same port twice") << write + QStringList{"--port", "c=200"} << 2 << ""
                                     << "--port: port C is given twice" << false;
    QTest::newRow("IRQ not in the list") << write + QStringList{"--irq", "9", "--yes"} << 2 << ""
                                         << "--irq: \"9\" is not in the IRQ list" << false;
    QTest::newRow("RS-422 port outside A to H") << write + QStringList{"--irq", "5", "--rs422", "A,Z"} << 2 << ""
                                                << "--rs422: \"Z\" is not a port" << false;
    QTest::newRow("base missing") << QStringList{"write", "--irq", "5"} << 2 << ""
                                  << "the control base address is missing" << false;
    // A configuration file and choice options together are a usage error.
    QTest::newRow("config and options") << QStringList{"write", "--config", "x", "--irq", "5"} << 2 << ""
                                        << "--config: give the choices either in the file or as options" << false;
    QTest::newRow("config missing") << QStringList{"write", "--config", "/no/such/stack.conf"} << 2 << ""
                                    << "--config: cannot read \"/no/such/stack.conf\"" << false;
    // The checks, in the window's order and words: control base, ports A to H, IRQ.
    QTest::newRow("control base the jumpers cannot give")
        << QStringList{"write", "--base", "308", "--irq", "5", "--yes"} + kPortOptions << 1 << ""
        << "Error: control base address 308 is invalid. " << false;
    QTest::newRow("control base among the PC's devices")
        << QStringList{"write", "--base", "60", "--irq", "5", "--yes"} + kPortOptions << 1 << ""
        << "Error: control base address 60 is invalid." << false;
    // With only port A given, the first missing port, B, is reported, and before the missing IRQ,
    // because the ports are checked first.
    QTest::newRow("a port left out") << QStringList{"write", "--base", "300", "--port", "A=3F8", "--yes"} << 1 << ""
                                     << "Error: base address for port B is invalid." << false;
    QTest::newRow("port below the window's range")
        << QStringList{"write", "--base", "300", "--port", "A=F8", "--irq", "5", "--yes"} + kPortOptions.mid(2) << 1
        << "" << "Error: base address for port A is invalid." << false;
    // 3F9 is in range but lies off the address steps.
    QTest::newRow("port address with bits off its steps")
        << QStringList{"write", "--base", "300", "--port", "A=3F9", "--irq", "5", "--yes"} + kPortOptions.mid(2) << 1
        << "" << "Error: base address for port A is invalid." << false;
    // Everything else is valid here, so the missing IRQ is the check that fails.
    QTest::newRow("IRQ left out") << write + QStringList{"--yes"} << 1 << "" << "Error: IRQ for all ports is invalid."
                                  << false;
}

void TestSetupCard::commandLines()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(bool, written);
    const Run run = runCard(args);
    QVERIFY2(run.out.contains(out), qPrintable(run.out));
    // An empty err requires no error output at all, not just any output.
    if (err.isEmpty())
        QCOMPARE(run.err, QString());
    else
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
    QCOMPARE(run.status, status);
    // A complete write is exactly twenty port writes, and any refusal must write nothing.
    QCOMPARE(run.writes.size(), written ? 20 : 0);
    if (status == 2)
        QVERIFY(run.err.endsWith(QStringLiteral("Try 'setup-card --help' for more information.\n")));
}

void TestSetupCard::configFiles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");

    QTest::newRow("a stack") << kStack << 0 << "";
    // Keys and port letters ignore case, spaces around = are trimmed, the last line needs no
    // newline, and the IRQ a is read as hex.
    QTest::newRow("keys in any case, spaces, no newline at the end")
        << QByteArray("BASE = 300\nPort = a = 3f8\nport=B=2F8\nport=C=3E8\nport=D=2E8\nport=E=100\n"
                      "port=F=108\nport=G=110\nport=H=118\nIRQ= a")
        << 0 << "";
    QTest::newRow("unknown key") << QByteArray("base=300\nspeed=9600\n") << 2
                                 << ":2: unknown key \"speed\" (expected base, port, irq, rs422 or clock)";
    QTest::newRow("line without =") << QByteArray("base=300\n\nport A 3F8\n") << 2
                                    << ":3: \"port A 3F8\" is not a setting (expected KEY=VALUE)";
    QTest::newRow("same port twice") << QByteArray("base=300\nport=A=3F8\nport=a=2F8\n") << 2
                                     << ":3: port: port A is given twice";
    QTest::newRow("base twice") << QByteArray("base=300\nbase=2E0\n") << 2 << ":2: base: given twice";
    QTest::newRow("bad IRQ") << QByteArray("base=300\nirq=1\n") << 2 << ":2: irq: \"1\" is not in the IRQ list";
    QTest::newRow("no base") << QByteArray("irq=5\n") << 2 << "the control base address is missing";
    QTest::newRow("binary junk") << QByteArray("\x01\x02=\xff\n", 5) << 2 << ":1: unknown key";
    // A file that parses but fails a check exits with 1, as the command line does.
    QTest::newRow("a check refuses") << QByteArray(kStack).replace("port=H=118\n", "") << 1
                                     << "Error: base address for port H is invalid.";
}

void TestSetupCard::configFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    QFETCH(QString, err);
    const QString path = writeFile(QStringLiteral("stack.conf"), text);
    const Run run = runCard({"write", "--config", path, "--yes"});
    QCOMPARE(run.status, status);
    if (err.isEmpty())
        QCOMPARE(run.err, QString());
    else
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
    QCOMPARE(run.writes.size(), status == 0 ? 20 : 0);
    if (status == 2)
        QVERIFY2(run.err.contains(path + QLatin1Char(':')) || err.contains(QLatin1String("missing")),
                 qPrintable(run.err));
}

void TestSetupCard::writesTheRegistersWithTheirWaits()
{
    const Run run = runCard({"write", "--config", writeFile(QStringLiteral("stack.conf"), kStack), "--yes"});
    QCOMPARE(run.status, 0);
    // Ten index and value pairs: each index from 1 to 10 goes to base+1 (0x301) and its value to
    // base+2 (0x302), with base 300 from kStack.
    const QList<std::pair<int, int>> expected = {
        {0x301, 1}, {0x302, 0x7F}, {0x301, 2}, {0x302, 0x5F}, {0x301, 3},  {0x302, 0x7D}, {0x301, 4},
        {0x302, 0x5D}, {0x301, 5}, {0x302, 0x20}, {0x301, 6}, {0x302, 0x21}, {0x301, 7},  {0x302, 0x22},
        {0x301, 8}, {0x302, 0x23}, {0x301, 9}, {0x302, 5},    {0x301, 10}, {0x302, 0x0C}};
    QCOMPARE(run.writes, expected);
    // Each write must come more than 10 ms after the one before it, by the simulated card's clock.
    for (qsizetype i = 1; i < run.ticks.size(); ++i)
        QVERIFY2(run.ticks.at(i) - run.ticks.at(i - 1) > 10, qPrintable(QString::number(i)));
    // No progress without a terminal: the output is the closing text alone.
    QVERIFY(run.out.startsWith(QStringLiteral("The resources have been written to the card.")));
}

void TestSetupCard::throughTheHelper()
{
    // The helper on its own simulated card: the same bytes, reported by the helper.
    static QTemporaryDir dir;
    // The helper writes "wrote PORT VALUE" lines to its own log. Because SETUP_PORTIO_LOG is
    // overridden, runCard's own card log stays empty.
    const QString reports = dir.filePath(QStringLiteral("helper.log"));
    const Run run = runCard({"write", "--config", writeFile(QStringLiteral("stack.conf"), kStack), "--yes"},
                            {QStringLiteral("SETUP_PORTIO=helper-simulate"),
                             QStringLiteral("SETUP_PORTIO_HELPER=" SETUP_PORTIO_HELPER_BINARY),
                             QStringLiteral("SETUP_PORTIO_LOG=") + reports});
    QCOMPARE(run.status, 0);
    QFile file(reports);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    QCOMPARE(log.count(QStringLiteral("wrote ")), 20);
    // The last pair in lower-case hex with 0x prefixes: index 10 to 0x301, then value 0x0c to
    // 0x302, matching the last pair of the direct run.
    QVERIFY2(log.contains(QStringLiteral("wrote 0x301 0x0a\nwrote 0x302 0x0c")), qPrintable(log));

    // A helper that cannot be started: an honest error, exit 3.
    const Run broken = runCard({"write", "--config", writeFile(QStringLiteral("stack.conf"), kStack), "--yes"},
                               {QStringLiteral("SETUP_PORTIO=helper-simulate"),
                                QStringLiteral("SETUP_PORTIO_HELPER=/no/such/setup-portio")});
    // Exit 3 marks a failure to reach the card, distinct from 2 for usage and 1 for a refused
    // check.
    QCOMPARE(broken.status, 3);
    QVERIFY2(broken.err.contains(QStringLiteral("The port resources were not written to the card: ")),
             qPrintable(broken.err));
}

void TestSetupCard::questionsWithoutATerminal()
{
    // Without --yes the questions need a terminal: a script gets an error and nothing is written.
    const Run run = runCard({"write", "--config", writeFile(QStringLiteral("stack.conf"), kStack)}, {}, "y\ny\n");
    QCOMPARE(run.status, 3);
    QVERIFY2(run.err.contains(QStringLiteral("there is no terminal to ask on; give --yes")), qPrintable(run.err));
    QVERIFY(run.writes.isEmpty());

    // Through pkexec the password would be asked for: a script is told so, and nothing is asked.
    const Run helper = runCard({"write", "--config", writeFile(QStringLiteral("stack.conf"), kStack), "--yes"},
                               {QStringLiteral("SETUP_PORTIO=helper")});
    // Exit 3 again, even with --yes: --yes answers the questions, not the password.
    QCOMPARE(helper.status, 3);
    QVERIFY2(helper.err.contains(QStringLiteral("the password must be asked on a terminal, and there is none; run "
                                                "it as root (sudo setup-card ...)")),
             qPrintable(helper.err));
}

void TestSetupCard::ordinaryUserWithoutTheHelper()
{
    // Only root can switch to an ordinary user, and setpriv does the switch, so the test is
    // skipped unless both are available.
    if (geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("needs root and setpriv, to run setup-card as an ordinary user");
    // No port access and no helper: the user is told how the card can be written after all.
    QTemporaryDir dir;
    // The binary and the configuration are copied into a fresh directory whose permissions let the
    // user that setpriv switches to enter it, read the file and run the program.
    QVERIFY(QFile::copy(QStringLiteral(SETUP_CARD_BINARY), dir.filePath(QStringLiteral("setup-card"))));
    const QString conf = dir.filePath(QStringLiteral("stack.conf"));
    QFile file(conf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kStack);
    file.close();
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther);
    QFile::setPermissions(conf, QFileDevice::ReadOwner | QFileDevice::ReadOther);
    QFile::setPermissions(dir.filePath(QStringLiteral("setup-card")),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                              QFileDevice::ExeOther);
    // runCard runs setpriv with setup-card and its arguments after the setpriv options.
    // SETUP_PORTIO=absent gives a machine with no port access, and leak detection is turned off
    // for this run.
    const Run run = runCard({"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                             dir.filePath(QStringLiteral("setup-card")), "write", "--config", conf, "--yes"},
                            {QStringLiteral("SETUP_PORTIO=absent"), QStringLiteral("ASAN_OPTIONS=detect_leaks=0")},
                            {}, QStringLiteral("setpriv"));
    QCOMPARE(run.status, 3);
    QVERIFY2(run.err.contains(QStringLiteral("this machine gives no access to I/O ports, not to this user; run it "
                                             "as root (sudo setup-card ...), or install setup-portio")),
             qPrintable(run.err));
}

namespace {


// Each tuple starts with a device number; linuxConfiguration appends {i, 0, 0} entries for devices
// from 4 up.
const QList<std::tuple<int, int, int>> kLegacy = kLegacyDevices;

} // namespace

void TestSetupCard::linuxConfiguration_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("nrUarts");
    QTest::addColumn<QStringList>("rows"); // pieces of the output, in order
    // parameterNeeded says whether the output must tell the user to raise 8250.nr_uarts.
    QTest::addColumn<bool>("parameterNeeded");

    // With nr_uarts 4, ports E to H have no devices, so the output asks for 8250.nr_uarts=8. Port
    // A at 3F8 matches a device the driver already has and is starred.
    QTest::newRow("X1, IRQ 5, four legacy devices") << (kPortOptions + QStringList{"--irq", "5"}) << 4
        << QStringList{"  A     /dev/ttyS0   3F8      5    16550A  115200  *",
                       "  E     /dev/ttyS4   100      5    16550A  115200\n",
                       "  * the device the driver already has at this address",
                       "Add 8250.nr_uarts=8 to the GRUB_CMDLINE_LINUX line of /etc/default/grub, run update-grub",
                       "/dev/ttyS0 port 0x3F8 irq 5 uart 16550A baud_base 115200",
                       "/dev/ttyS7 port 0x118 irq 5 uart 16550A baud_base 115200"}
        << true;
    // 32 UARTs need no kernel parameter; IRQ 2 appears as 9, and X8 raises the baud base from
    // 115200 to 921600.
    QTest::newRow("X8 and IRQ 2, which Linux calls 9") << (kPortOptions + QStringList{"--irq", "2", "--clock", "x8"})
                                                       << 32
        << QStringList{"  H     /dev/ttyS7   118      9    16550A  921600\n",
                       "/dev/ttyS7 port 0x118 irq 9 uart 16550A baud_base 921600"}
        << false;
    // An empty rows list marks a refusal: port A at F8 lies below the range.
    QTest::newRow("a port outside the range is refused in the window's words")
        << QStringList{"--port", "A=F8", "--irq", "5"} + kPortOptions.mid(2) << 4 << QStringList{} << false;
}

void TestSetupCard::linuxConfiguration()
{
    QFETCH(QStringList, args);
    QFETCH(int, nrUarts);
    QFETCH(QStringList, rows);
    QFETCH(bool, parameterNeeded);
    QList<std::tuple<int, int, int>> devices = kLegacy;
    // Devices from 4 up to nrUarts, capped at 11, are added without resources: nr_uarts 4 adds
    // none and 32 adds devices 4 to 11.
    for (int i = 4; i < nrUarts && i < 12; ++i)
        devices.append({i, 0, 0});
    FakeSystem system(devices, nrUarts);
    const Run run = runCard(QStringList{"linux-config"} + args, {system.root()});
    if (rows.isEmpty()) {
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, QStringLiteral("setup-card: Error: base address for port A is invalid.\n"));
        return;
    }
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    // Each row must be found at or after the start of the previous match, which keeps them in
    // order; at is not moved past the match, so a row may overlap the one before it.
    qsizetype at = 0;
    for (const QString& row : rows) {
        const qsizetype found = run.out.indexOf(row, at);
        QVERIFY2(found >= 0, qPrintable(row + QStringLiteral("\n") + run.out));
        at = found;
    }
    QCOMPARE(run.out.contains(QStringLiteral("8250.nr_uarts=")), parameterNeeded);
    QCOMPARE(system.confText(), QByteArray(FakeSystem::kAdmin)); // shown only
}

void TestSetupCard::linuxBlockWrittenReplacedAndRemoved()
{
    FakeSystem system(kLegacy, 12);
    // Mode 0640 and, under root, owner 65534, so that the test can see the rewrite keep both.
    QFile::setPermissions(system.conf(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    const bool root = geteuid() == 0;
    if (root)
        QCOMPARE(::chown(system.conf().toLocal8Bit().constData(), 65534, 65534), 0);
    const QStringList choices = kPortOptions + QStringList{"--irq", "5"};

    const Run first = runCard(QStringList{"linux-config", "--apply"} + choices, {system.root()});
    // Without root, --apply needs a password and there is no terminal, so the run stops with 3 and
    // the rest is skipped.
    if (!root) {
        QCOMPARE(first.status, 3);
        QVERIFY(first.err.contains(QStringLiteral("without root the password must be asked on a terminal")));
        return;
    }
    QCOMPARE(first.status, 0);
    QByteArray text = system.confText();
    QVERIFY2(text.startsWith(FakeSystem::kAdmin), text.constData());
    QVERIFY(text.contains("# BEGIN TRELLIS card ports"));
    QCOMPARE(text.count("/dev/ttyS"), 9);
    QVERIFY(text.contains("/dev/ttyS0 port 0x3F8 irq 5 uart 16550A baud_base 115200\n"));
    // Mode and owner kept.
    QCOMPARE(QFileInfo(system.conf()).permissions() & 0x7777,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
                 QFileDevice::ReadGroup);
    QCOMPARE(QFileInfo(system.conf()).ownerId(), 65534u);

    // A line the administrator adds after the block stays; a second run replaces the block.
    FakeSystem::put(system.conf(), text + "/dev/ttyS1 port 0x2f8 irq 3\n");
    // --irq A is read as hex, so the new block uses IRQ 10, and X8 makes the baud base 921600.
    const Run second = runCard(QStringList{"linux-config", "--apply", "--clock", "x8", "--irq", "A"} + kPortOptions,
                               {system.root()});
    QCOMPARE(second.status, 0);
    text = system.confText();
    // Exactly one block remains: the old block is replaced where it stood, and the added line
    // stays after its end marker.
    QCOMPARE(text.count("# BEGIN TRELLIS card ports"), 1);
    QVERIFY(text.contains("/dev/ttyS0 port 0x3F8 irq 10 uart 16550A baud_base 921600\n"));
    QVERIFY(!text.contains("baud_base 115200"));
    QVERIFY(text.endsWith("# END TRELLIS card ports\n/dev/ttyS1 port 0x2f8 irq 3\n"));

    // Removal leaves the administrator's lines as they were.
    const Run removed = runCard({"linux-config", "--remove"}, {system.root()});
    QCOMPARE(removed.status, 0);
    // Removal deletes only the block and keeps the file's owner.
    QCOMPARE(system.confText(), QByteArray(FakeSystem::kAdmin) + "/dev/ttyS1 port 0x2f8 irq 3\n");
    QCOMPARE(QFileInfo(system.conf()).ownerId(), 65534u);

    // A file that held only the block goes with it: setserial then keeps its own configuration.
    QFile::remove(system.conf());
    // Starting without a file, --apply creates one and --remove deletes it again rather than
    // leaving an empty file.
    QCOMPARE(runCard(QStringList{"linux-config", "--apply"} + choices, {system.root()}).status, 0);
    QVERIFY(QFileInfo::exists(system.conf()));
    QCOMPARE(runCard({"linux-config", "--remove"}, {system.root()}).status, 0);
    QVERIFY(!QFileInfo::exists(system.conf()));
}

void TestSetupCard::writeShowsTheLinuxRows()
{
    FakeSystem system(kLegacy, 4);
    const Run run = runCard({"write", "--config", writeFile(QStringLiteral("stack.conf"), kStack), "--yes"},
                            {system.root()});
    QCOMPARE(run.status, 0);
    const qsizetype written = run.out.indexOf(QStringLiteral("The resources have been written to the card."));
    const qsizetype rows = run.out.indexOf(QStringLiteral("  C     /dev/ttyS2   3E8      5    16550A  115200"));
    // The Linux rows for the ports, C among them, must follow the success text, and the output
    // must point to the linux-config command, while write leaves the configuration file untouched.
    QVERIFY2(written >= 0 && rows > written, qPrintable(run.out));
    QVERIFY(run.out.contains(QStringLiteral("sudo setup-card linux-config")));
    QCOMPARE(system.confText(), QByteArray(FakeSystem::kAdmin));
}

// Each row gives the command-line options and the same choices as window inputs: the base text,
// the combo indexes for mode, load, clock and ports, and Auto RTS as a check box.
void TestSetupCard::jumpersAgreeWithTheWindow_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("autoRts");
    QTest::addColumn<int>("load");
    QTest::addColumn<int>("clock");
    QTest::addColumn<int>("ports");

    // Mode 0 is RS-232, 1 is RS-485 and 2 is RS-422, as the rows pair them with --mode.
    QTest::newRow("as the window starts") << QStringList{} << "300" << 1 << true << 0 << 0 << 0;
    QTest::newRow("2E8 in RS-422") << QStringList{"--base", "2E8", "--mode", "rs422"} << "2E8" << 2 << false << 0
                                   << 0 << 0;
    QTest::newRow("RS-422 both terminated, X8")
        << QStringList{"--base", "3F0", "--mode", "rs422", "--load", "both", "--clock", "x8"} << "3F0" << 2 << false
        << 3 << 1 << 0;
    QTest::newRow("RS-422 receive only, ports off")
        << QStringList{"--base", "100", "--mode", "rs422", "--load", "rx", "--ports", "disabled"} << "100" << 2
        << false << 2 << 0 << 1;
    QTest::newRow("RS-485 terminated without Auto RTS")
        << QStringList{"--base", "2A0", "--no-auto-rts", "--load", "tx"} << "2A0" << 1 << false << 1 << 0 << 0;
    QTest::newRow("RS-232") << QStringList{"--base", "0", "--mode", "rs232"} << "0" << 0 << false << 0 << 0 << 0;
    // A base with bits beyond the jumpers still exits 0; any Actual: text must match what the
    // window shows.
    QTest::newRow("a base with bits the jumpers cannot set")
        << QStringList{"--base", "12345"} << "12345" << 1 << true << 0 << 0 << 0;
}

void TestSetupCard::jumpersAgreeWithTheWindow()
{
    QFETCH(QStringList, args);
    QFETCH(QString, base);
    QFETCH(int, mode);
    QFETCH(bool, autoRts);
    QFETCH(int, load);
    QFETCH(int, clock);
    QFETCH(int, ports);

    // The window, driven as the user would.
    MainFormHarness h;
    TMainForm& f = *h.form;
    f.BaseEdit->setText(base);
    MainFormHarness::pick(f.ModeCombo, mode);
    // Auto RTS exists only in RS-485, so the box is cleared only in that mode.
    if (!autoRts && mode == 1)
        f.AutoRTSCheck->setChecked(false);
    // RS-232 has no termination choice, so the load combo is left alone.
    if (mode != 0)
        MainFormHarness::pick(f.LoadCombo, load);
    MainFormHarness::pick(f.ClockCombo, clock);
    MainFormHarness::pick(f.DFCombo, ports);
    // Builds one output line from the window's jumper glyphs in the binary's format: a closed A4
    // gives "  A4 fitted" and an open one "  A4 open", and the line ends in a newline.
    const auto line = [](std::initializer_list<std::pair<const char*, TTwoJumper*>> glyphs) {
        QString text;
        for (const auto& [name, glyph] : glyphs)
            text += QStringLiteral("  %1 %2").arg(QLatin1String(name), glyph->closed() ? "fitted" : "open");
        return text + QLatin1Char('\n');
    };
    // The eight base, DF and clock jumpers in the order the binary prints them; the line below
    // holds the seven mode and termination jumpers.
    const QString header = line({{"A4", f.BaseJumper4A}, {"A5", f.BaseJumper5A}, {"A6", f.BaseJumper6A},
                                 {"A7", f.BaseJumper7A}, {"A8", f.BaseJumper8A}, {"A9", f.BaseJumper9A},
                                 {"DF", f.DFJumperA}, {"X8", f.ClockJumperA}});
    const QString column = line({{"32", f.RS232JumperA}, {"85", f.RS485JumperA}, {"R8", f.AutoRTSJumperA},
                                 {"4x", f.RS4xxJumperA}, {"42", f.RS422JumperA}, {"RL", f.RLJumperA},
                                 {"TL", f.TLJumperA}});

    const Run run = runCard(QStringList{"jumpers"} + args);
    QCOMPARE(run.status, 0);
    // Matching whole lines ties every jumper to the window's state in one check.
    QVERIFY2(run.out.contains(header), qPrintable(header + run.out));
    QVERIFY2(run.out.contains(column), qPrintable(column + run.out));
    // The "Actual:" feedback as the window shows it.
    if (!f.BaseLabelFeedback->text().isEmpty())
        QVERIFY2(run.out.contains(f.BaseLabelFeedback->text()), qPrintable(run.out));
    else
        QVERIFY(!run.out.contains(QStringLiteral("Actual:")));
    // The choices in the window's words.
    if (mode != 0)
        QVERIFY2(run.out.contains(f.LoadCombo->currentText()), qPrintable(run.out));
    QVERIFY(run.out.contains(f.ClockCombo->currentText()));
    QVERIFY(run.out.contains(f.DFCombo->currentText()));
}

void TestSetupCard::writesAgreeWithTheWindow_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QList<int>>("addresses");
    QTest::addColumn<QString>("irq");
    QTest::addColumn<QString>("rs422");

    QTest::newRow("a stack") << "300" << QList<int>{0x3F8, 0x2F8, 0x3E8, 0x2E8, 0x100, 0x108, 0x110, 0x118} << "5"
                             << "C,D";
    QTest::newRow("top of the range, every port RS-422")
        << "3F0" << QList<int>{0x3F8, 0x3F0, 0x3E8, 0x3E0, 0x3D8, 0x3D0, 0x3C8, 0x3C0} << "F" << "A,B,C,D,E,F,G,H";
    // Repeated addresses, 0x100 and 0x200 twice each, must be accepted by both the window and the
    // binary.
    QTest::newRow("lowest base, IRQ 2, no RS-422")
        << "100" << QList<int>{0x100, 0x100, 0x200, 0x200, 0x300, 0x300, 0x108, 0x110} << "2" << "";
}

void TestSetupCard::writesAgreeWithTheWindow()
{
    QFETCH(QString, base);
    QFETCH(QList<int>, addresses);
    QFETCH(QString, irq);
    QFETCH(QString, rs422);

    // The window: the control base, the addresses, the IRQ item and the boxes, then "Use These
    // Resources" confirmed.
    MainFormHarness h;
    TMainForm& f = *h.form;
    // The control base is set on the window side here and passed to the binary below through
    // SETUP_PORTIO_CARDBASE, so both sides write to a card at the same base.
    h.card.setControlBase(static_cast<std::uint16_t>(base.toUInt(nullptr, 16)));
    f.BaseEdit->setText(base);
    // The answers for the message boxes are queued before each click: one for the Config button
    // and, below, two for the Use button.
    h.messages.answers = {MsgButton::Ok};
    f.ConfigButton->click();
    const std::array<TUpDown*, 8> upDowns = {f.BaseUDA, f.BaseUDB, f.BaseUDC, f.BaseUDD,
                                             f.BaseUDE, f.BaseUDF, f.BaseUDG, f.BaseUDH};
    QStringList args = {"write", "--base", base, "--irq", irq, "--rs422", rs422, "--yes"};
    for (int i = 0; i < 8; ++i) {
        // Each up-down is first moved elsewhere, to 0x108 when the target is 0x100 and to 0x100
        // otherwise, so setting the target is a change even when it equals the current position.
        upDowns[static_cast<std::size_t>(i)]->setPosition(addresses.at(i) == 0x100 ? 0x108 : 0x100);
        upDowns[static_cast<std::size_t>(i)]->setPosition(addresses.at(i));
        f.LockRTSChecks[static_cast<std::size_t>(i)]->setChecked(rs422.contains(QLatin1Char('A' + i)));
        // Addresses go on the command line in lower-case hex with no prefix; 0x3F8, for example,
        // becomes A=3f8.
        args << QStringLiteral("--port") << QStringLiteral("%1=%2").arg(QLatin1Char('A' + i)).arg(addresses.at(i), 0, 16);
    }
    f.IRQCombo->setCurrentText(irq);
    // setCurrentText selects only an existing item, so this comparison proves the IRQ text is one
    // of the window's choices.
    QCOMPARE(f.IRQCombo->currentText(), irq);
    h.messages.answers = {MsgButton::Ok, MsgButton::Ok};
    f.UseButton->click();
    // The test waits up to 10 s for writing() to turn false before it collects the window's
    // writes.
    QTRY_VERIFY_WITH_TIMEOUT(!f.writing(), 10000);
    QList<std::pair<int, int>> window;
    for (const auto& access : h.writes())
        window.append({access.port, access.value});
    QCOMPARE(window.size(), 20);

    const Run run = runCard(args, {QStringLiteral("SETUP_PORTIO_CARDBASE=") + base});
    QCOMPARE(run.status, 0);
    // Both sides must send the same twenty port and value pairs in the same order.
    QCOMPARE(run.writes, window);
}

QTEST_MAIN(TestSetupCard)
#include "test_setupcard.moc"
