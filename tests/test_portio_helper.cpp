// The port helper: its request and command-line reader as tables, then the real binary over its
// pipes in --simulate mode (no port is ever touched), including the privilege it runs with.

#include "HelperProtocol.h"
#include "ProcStatus.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

#ifndef SETUP_PORTIO_BINARY
#error "SETUP_PORTIO_BINARY must name the built helper"
#endif

using namespace PortioHelper;

namespace {

// parseRequest is checked against this base, so the only ports that may be allowed are 0x301
// (index) and 0x302 (data).
constexpr std::uint16_t kBase = 0x300;

QString helperPath()
{
    // SETUP_PORTIO_BINARY must expand to a string literal; the #error above stops the build if it
    // is undefined.
    return QStringLiteral(SETUP_PORTIO_BINARY);
}

// Every wait is bounded by five seconds, so a helper that hangs fails the test instead of stalling
// it.
struct Helper {
    QProcess process;

    bool start(const QStringList& args,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        process.setProcessEnvironment(env);
        process.start(helperPath(), args);
        return process.waitForStarted(5000);
    }
    QByteArray answer()
    {
        // This waits for a whole line. On timeout it returns whatever readLine yields, possibly
        // empty, and that then fails the caller's comparison.
        while (!process.canReadLine())
            if (!process.waitForReadyRead(5000))
                break;
        // trimmed() strips the newline, so answers compare as bare words such as "ok".
        return process.readLine().trimmed();
    }
    bool finish() { return process.waitForFinished(5000); }
    // Whatever it printed after "ready", one entry a line.
    QList<QByteArray> remainingAnswers()
    {
        QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
        // Output that ends in a newline splits into a last empty element. Removing it makes the
        // list length equal the number of answer lines.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
};

// One line from a pipe the test reads itself, waiting at most five seconds for it.
QByteArray lineFromPipe(int fd)
{
    QByteArray line;
    char c = 0;
    pollfd p{fd, POLLIN, 0};
    // Reading one byte at a time consumes nothing past the newline. The loop stops on timeout, end
    // of file, a read error or the newline, and the newline is not included.
    while (::poll(&p, 1, 5000) == 1 && ::read(fd, &c, 1) == 1 && c != '\n')
        line.append(c);
    return line;
}

// Where the helper's answers go in the tests of unwritable answers.
enum class Sink {
    FullDevice,           // every write fails with ENOSPC, the first one being "ready"
    PipeClosedAfterReady, // "ready" is read, then nobody reads: EPIPE
};

} // namespace

// The slots are declared here and defined below in the same order of concern: the parsers as
// tables first, then the built binary.
class TestPortioHelper : public QObject {
    Q_OBJECT

private slots:
    void request_data();
    void request();
    void commandLine_data();
    void commandLine();
    void binaryAnswersAllowedWritesInOrder();
    void binaryStopsAtRefusalAndWritesNothingAfter();
    void binaryRefusesAnOverlongLineWithoutItsNewline();
    void binaryRefusesMalformedCommandLine_data();
    void binaryRefusesMalformedCommandLine();
    void binaryExitsCleanlyAtEndOfInput();
    void binaryActsOnlyOnLinesWithTheirNewline_data();
    void binaryActsOnlyOnLinesWithTheirNewline();
    void binaryExitsWhenItsAnswersCannotBeWritten_data();
    void binaryExitsWhenItsAnswersCannotBeWritten();
    void binaryRunsWithoutPrivilege_data();
    void binaryRunsWithoutPrivilege();
};

// A request is accepted only as "out", one space, port, one space, value, with each number in hex
// and 0x or 0X optional. The port must be base+1 with an index from 1 to 10, or base+2 with any
// byte.
void TestPortioHelper::request_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("value");

    // Allowed.
    QTest::newRow("index 1 at base+1") << QByteArray("out 0x301 0x01") << true << 0x301 << 1;
    QTest::newRow("index 10 at base+1") << QByteArray("out 0x301 0x0a") << true << 0x301 << 10;
    QTest::newRow("index 10 uppercase, no 0x") << QByteArray("out 301 A") << true << 0x301 << 10;
    QTest::newRow("data 0x00 at base+2") << QByteArray("out 0x302 0x00") << true << 0x302 << 0;
    QTest::newRow("data 0xFF uppercase") << QByteArray("out 0X302 0XFF") << true << 0x302 << 0xFF;
    QTest::newRow("data ff lowercase, no 0x") << QByteArray("out 302 ff") << true << 0x302 << 0xFF;
    QTest::newRow("leading zeros") << QByteArray("out 0x0301 0x0001") << true << 0x301 << 1;
    // "out 0x301 0x" is 12 characters, so 51 zeros and the final 1 make exactly 64; the
    // 65-character row below is refused.
    QTest::newRow("line of 64 characters")
        << QByteArray("out 0x301 0x" + QByteArray(51, '0') + "1") << true << 0x301 << 1;

    // Other ports.
    QTest::newRow("port BASE") << QByteArray("out 0x300 0x01") << false << 0 << 0;
    QTest::newRow("port BASE+3") << QByteArray("out 0x303 0x01") << false << 0 << 0;
    QTest::newRow("port 0x61") << QByteArray("out 0x61 0x01") << false << 0 << 0;
    // The low 16 bits are 0x301, but the port is refused rather than truncated.
    QTest::newRow("port beyond 16 bits") << QByteArray("out 0x10301 0x01") << false << 0 << 0;
    // Register index outside 1..10.
    QTest::newRow("index 0") << QByteArray("out 0x301 0x00") << false << 0 << 0;
    QTest::newRow("index 11") << QByteArray("out 0x301 0x0b") << false << 0 << 0;
    // 0xFF is a valid data byte at 0x302 but not a register index at 0x301.
    QTest::newRow("index 0xFF") << QByteArray("out 0x301 0xFF") << false << 0 << 0;
    // Value beyond a byte.
    QTest::newRow("data 0x100") << QByteArray("out 0x302 0x100") << false << 0 << 0;
    QTest::newRow("index 0x101") << QByteArray("out 0x301 0x101") << false << 0 << 0;
    // Malformed.
    QTest::newRow("empty") << QByteArray("") << false << 0 << 0;
    QTest::newRow("out alone") << QByteArray("out") << false << 0 << 0;
    QTest::newRow("out without value") << QByteArray("out 0x301") << false << 0 << 0;
    QTest::newRow("in is not a request") << QByteArray("in 0x301") << false << 0 << 0;
    QTest::newRow("in with a value") << QByteArray("in 0x301 0x01") << false << 0 << 0;
    QTest::newRow("OUT uppercase") << QByteArray("OUT 0x301 0x01") << false << 0 << 0;
    QTest::newRow("extra word") << QByteArray("out 0x301 0x01 0x02") << false << 0 << 0;
    QTest::newRow("trailing space") << QByteArray("out 0x301 0x01 ") << false << 0 << 0;
    QTest::newRow("leading space") << QByteArray(" out 0x301 0x01") << false << 0 << 0;
    QTest::newRow("double space") << QByteArray("out  0x301 0x01") << false << 0 << 0;
    QTest::newRow("tab separated") << QByteArray("out\t0x301\t0x01") << false << 0 << 0;
    QTest::newRow("carriage return") << QByteArray("out 0x301 0x01\r") << false << 0 << 0;
    QTest::newRow("non-hex port") << QByteArray("out 0x3g1 0x01") << false << 0 << 0;
    QTest::newRow("non-hex value") << QByteArray("out 0x301 zz") << false << 0 << 0;
    QTest::newRow("bare 0x") << QByteArray("out 0x 0x01") << false << 0 << 0;
    QTest::newRow("negative value") << QByteArray("out 0x301 -1") << false << 0 << 0;
    QTest::newRow("negative port") << QByteArray("out -0x301 0x01") << false << 0 << 0;
    QTest::newRow("plus sign") << QByteArray("out 0x301 +1") << false << 0 << 0;
    QTest::newRow("decimal suffix") << QByteArray("out 0x301 1h") << false << 0 << 0;
    QTest::newRow("huge number") << QByteArray("out 0x301 0xffffffffffffffff01") << false << 0 << 0;
    QTest::newRow("line of 65 characters")
        << QByteArray("out 0x301 0x" + QByteArray(52, '0') + "1") << false << 0 << 0;
    // The explicit length 15 keeps the bytes after the NUL, which would otherwise end the string.
    QTest::newRow("embedded NUL in port") << QByteArray("out 0x301\0 0x01", 15) << false << 0 << 0;
    QTest::newRow("embedded NUL in value") << QByteArray("out 0x301 0x01\0", 15) << false << 0 << 0;
}

void TestPortioHelper::request()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, ok);
    QFETCH(int, port);
    QFETCH(int, value);
    const Verdict v =
        parseRequest(std::string_view(line.constData(), static_cast<std::size_t>(line.size())), kBase);
    QCOMPARE(v.ok, ok);
    if (ok) {
        QCOMPARE(int(v.port), port);
        QCOMPARE(int(v.value), value);
        QVERIFY(v.why.empty());
    } else {
        QVERIFY2(!v.why.empty(), "a refusal says why");
        // The reason is one printable line, whatever the request held.
        for (const char c : v.why)
            QVERIFY2(c >= 0x20 && c < 0x7f, v.why.c_str());
    }
}

// A base is accepted only if it is a multiple of 0x10 from 0x100 to 0x3F0, written in hex with 0x
// optional. --simulate may appear once, before or after the base.
void TestPortioHelper::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("simulate");
    QTest::addColumn<int>("base");

    // The bases the card can be jumpered to: multiples of 0x10 from 0x100 to 0x3F0.
    QTest::newRow("0x300") << QStringList{"0x300"} << true << false << 0x300;
    QTest::newRow("300 without 0x") << QStringList{"300"} << true << false << 0x300;
    QTest::newRow("0X2E0 uppercase") << QStringList{"0X2E0"} << true << false << 0x2E0;
    QTest::newRow("2e0 lowercase") << QStringList{"2e0"} << true << false << 0x2E0;
    QTest::newRow("lowest base 0x100") << QStringList{"0x100"} << true << false << 0x100;
    QTest::newRow("highest base 0x3F0") << QStringList{"0x3F0"} << true << false << 0x3F0;
    QTest::newRow("leading zeros") << QStringList{"0x0000300"} << true << false << 0x300;
    QTest::newRow("--simulate first") << QStringList{"--simulate", "0x300"} << true << true << 0x300;
    QTest::newRow("--simulate last") << QStringList{"0x300", "--simulate"} << true << true << 0x300;

    // Bits the jumpers cannot set.
    QTest::newRow("0x308, bit 3 set") << QStringList{"0x308"} << false << false << 0;
    QTest::newRow("0x301, bit 0 set") << QStringList{"0x301"} << false << false << 0;
    QTest::newRow("0x2F8, a serial port's base") << QStringList{"0x2F8"} << false << false << 0;
    QTest::newRow("0xCF7, below PCI config") << QStringList{"0xCF7"} << false << false << 0;
    QTest::newRow("0xCF8, PCI config address") << QStringList{"0xCF8"} << false << false << 0;
    QTest::newRow("0x400, above bit 9") << QStringList{"0x400"} << false << false << 0;
    QTest::newRow("0x700, bit 10 with a card base") << QStringList{"0x700"} << false << false << 0;
    QTest::newRow("0x2345") << QStringList{"0x2345"} << false << false << 0;
    QTest::newRow("0xFFFD, top of port space") << QStringList{"0xFFFD"} << false << false << 0;
    QTest::newRow("0x10000, beyond 16 bits") << QStringList{"0x10000"} << false << false << 0;
    QTest::newRow("0x10300, a card base beyond 16 bits") << QStringList{"0x10300"} << false << false << 0;
    // Settable, but the PC's own devices are there.
    QTest::newRow("0x60, keyboard controller") << QStringList{"0x60"} << false << false << 0;
    QTest::newRow("0x70, clock") << QStringList{"0x70"} << false << false << 0;
    QTest::newRow("0xF0, just below 0x100") << QStringList{"0xF0"} << false << false << 0;
    QTest::newRow("0x21, interrupt controller") << QStringList{"0x21"} << false << false << 0;
    QTest::newRow("base 0") << QStringList{"0"} << false << false << 0;
    QTest::newRow("base 0 with --simulate") << QStringList{"--simulate", "0"} << false << false << 0;

    QTest::newRow("missing base") << QStringList{} << false << false << 0;
    QTest::newRow("only --simulate") << QStringList{"--simulate"} << false << false << 0;
    QTest::newRow("extra base") << QStringList{"0x300", "0x2E0"} << false << false << 0;
    QTest::newRow("repeated --simulate")
        << QStringList{"--simulate", "--simulate", "0x300"} << false << false << 0;
    QTest::newRow("unknown option") << QStringList{"--verbose", "0x300"} << false << false << 0;
    QTest::newRow("negative base") << QStringList{"-300"} << false << false << 0;
    QTest::newRow("garbage base") << QStringList{"0x3zz"} << false << false << 0;
    QTest::newRow("empty base") << QStringList{""} << false << false << 0;
    QTest::newRow("bare 0x") << QStringList{"0x"} << false << false << 0;
}

void TestPortioHelper::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(bool, ok);
    QFETCH(bool, simulate);
    QFETCH(int, base);
    // The program name comes first, as in a real argv, so argc counts it too.
    std::vector<QByteArray> storage{QByteArray("setup-portio")};
    for (const QString& a : args)
        storage.push_back(a.toUtf8());
    // argv is built only after storage is complete, so no later push_back can move the arrays the
    // pointers refer to.
    std::vector<const char*> argv;
    for (const QByteArray& s : storage)
        argv.push_back(s.constData());
    // The terminating null matches what main receives.
    argv.push_back(nullptr);
    const CommandLine c = parseCommandLine(static_cast<int>(storage.size()), argv.data());
    QCOMPARE(c.ok, ok);
    if (ok) {
        QCOMPARE(c.simulate, simulate);
        QCOMPARE(int(c.base), base);
    } else {
        QVERIFY(!c.why.empty());
    }
}

void TestPortioHelper::binaryAnswersAllowedWritesInOrder()
{
    Helper h;
    QVERIFY(h.start({"--simulate", "0x300"}));
    QCOMPARE(h.answer(), QByteArray("ready"));
    // Each answer is awaited before the next request is written. "out 301 A" is reported on stderr
    // as "wrote 0x301 0x0a", since reports use 0x and lowercase two-digit hex.
    const QList<QByteArray> requests = {"out 0x301 0x01", "out 0x302 0x00", "out 301 A", "out 0X302 0XFF"};
    for (const QByteArray& r : requests) {
        h.process.write(r + '\n');
        QCOMPARE(h.answer(), QByteArray("ok"));
    }
    // Closing stdin gives the helper end of input, which it treats as a clean finish with exit
    // code 0.
    h.process.closeWriteChannel();
    QVERIFY(h.finish());
    QCOMPARE(h.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(h.process.exitCode(), 0);
    QCOMPARE(h.process.readAllStandardError(),
             QByteArray("wrote 0x301 0x01\nwrote 0x302 0x00\nwrote 0x301 0x0a\nwrote 0x302 0xff\n"));
}

// Index 0x0b is 11, outside 1..10, so the third line is refused. The helper exits with 1 without
// acting on the two lines already queued behind it, and stderr shows only the first two writes.
void TestPortioHelper::binaryStopsAtRefusalAndWritesNothingAfter()
{
    Helper h;
    QVERIFY(h.start({"--simulate", "0x300"}));
    QCOMPARE(h.answer(), QByteArray("ready"));
    // All at once: the lines after the refused one are already waiting in the pipe.
    h.process.write("out 0x301 0x02\nout 0x302 0x41\nout 0x301 0x0b\nout 0x302 0x42\nout 0x301 0x03\n");
    QCOMPARE(h.answer(), QByteArray("ok"));
    QCOMPARE(h.answer(), QByteArray("ok"));
    QVERIFY(h.answer().startsWith("refused: "));
    QVERIFY(h.finish());
    QCOMPARE(h.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(h.process.exitCode(), 1);
    QCOMPARE(h.process.readAllStandardOutput(), QByteArray());
    QCOMPARE(h.process.readAllStandardError(), QByteArray("wrote 0x301 0x02\nwrote 0x302 0x41\n"));
}

void TestPortioHelper::binaryRefusesAnOverlongLineWithoutItsNewline()
{
    Helper h;
    QVERIFY(h.start({"--simulate", "0x300"}));
    QCOMPARE(h.answer(), QByteArray("ready"));
    // No newline and the pipe left open: the helper must not wait for the end of the line.
    h.process.write(QByteArray(200, '0'));
    QVERIFY(h.answer().startsWith("refused: "));
    QVERIFY(h.finish());
    QCOMPARE(h.process.exitCode(), 1);
    QCOMPARE(h.process.readAllStandardError(), QByteArray());
}

void TestPortioHelper::binaryRefusesMalformedCommandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("says"); // part of the refusal; empty: any reason
    const QByteArray baseRule("it must be a multiple of 0x10 from 0x100 to 0x3f0");
    QTest::newRow("missing base") << QStringList{"--simulate"} << QByteArray();
    QTest::newRow("base 0") << QStringList{"--simulate", "0"} << baseRule;
    QTest::newRow("base 0x308") << QStringList{"--simulate", "0x308"} << baseRule;
    QTest::newRow("base 0x60") << QStringList{"--simulate", "0x60"} << baseRule;
    QTest::newRow("base 0xCF8") << QStringList{"--simulate", "0xCF8"} << baseRule;
    QTest::newRow("base 0x400") << QStringList{"--simulate", "0x400"} << baseRule;
    QTest::newRow("base 0xFFFD") << QStringList{"--simulate", "0xFFFD"} << baseRule;
    QTest::newRow("extra argument") << QStringList{"--simulate", "0x300", "0x301"} << QByteArray();
    QTest::newRow("unknown option") << QStringList{"--simulate", "--all-ports", "0x300"} << QByteArray();
    QTest::newRow("garbage") << QStringList{"--simulate", "port"} << QByteArray();
}

// A bad command line ends with exit code 2, unlike a refused request's 1. Stdout holds exactly one
// "refused:" line, with no "ready" before it, and nothing is written.
void TestPortioHelper::binaryRefusesMalformedCommandLine()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, says);
    Helper h;
    QVERIFY(h.start(args));
    QVERIFY(h.finish());
    QCOMPARE(h.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(h.process.exitCode(), 2);
    const QByteArray out = h.process.readAllStandardOutput();
    QVERIFY2(out.startsWith("refused: ") && out.endsWith('\n') && out.count('\n') == 1, out.constData());
    QVERIFY2(out.contains(says), out.constData());
    QCOMPARE(h.process.readAllStandardError(), QByteArray());
}

void TestPortioHelper::binaryExitsCleanlyAtEndOfInput()
{
    Helper h;
    // 0x2E0 shows that a base other than 0x300 is accepted end to end.
    QVERIFY(h.start({"--simulate", "0x2E0"}));
    QCOMPARE(h.answer(), QByteArray("ready"));
    h.process.closeWriteChannel();
    QVERIFY(h.finish());
    QCOMPARE(h.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(h.process.exitCode(), 0);
    QCOMPARE(h.process.readAllStandardError(), QByteArray());
}

// When the test itself runs as root, the helper takes its uid from PKEXEC_UID. Of these rows only
// "1" is used as given; missing, zero, malformed or unknown values all end at 65534. Without root
// the helper cannot choose, so any non-zero uid passes.
void TestPortioHelper::binaryRunsWithoutPrivilege_data()
{
    QTest::addColumn<QByteArray>("pkexecUid");
    QTest::addColumn<QByteArray>("expectedUid"); // empty: any uid but 0
    const bool root = geteuid() == 0;
    QTest::newRow("no PKEXEC_UID") << QByteArray() << QByteArray(root ? "65534" : "");
    QTest::newRow("PKEXEC_UID of root") << QByteArray("0") << QByteArray(root ? "65534" : "");
    QTest::newRow("PKEXEC_UID garbage") << QByteArray("12ab") << QByteArray(root ? "65534" : "");
    QTest::newRow("PKEXEC_UID unknown user") << QByteArray("4000000000") << QByteArray(root ? "65534" : "");
    QTest::newRow("PKEXEC_UID daemon") << QByteArray("1") << QByteArray(root ? "1" : "");
}

void TestPortioHelper::binaryRunsWithoutPrivilege()
{
    QFETCH(QByteArray, pkexecUid);
    QFETCH(QByteArray, expectedUid);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing any inherited PKEXEC_UID first makes each row depend only on its own value.
    env.remove("PKEXEC_UID");
    if (!pkexecUid.isEmpty())
        env.insert("PKEXEC_UID", QString::fromLatin1(pkexecUid));
    Helper h;
    QVERIFY(h.start({"--simulate", "0x300"}, env));
    QCOMPARE(h.answer(), QByteArray("ready"));
    // Waiting for input now: what it holds is what it would hold while writing.
    const qint64 pid = h.process.processId();
    // The Uid value splits on tabs into four ids, and none may be 0.
    const QList<QByteArray> uids = statusField(pid, "Uid").split('\t');
    QCOMPARE(uids.size(), 4); // real, effective, saved, filesystem
    for (const QByteArray& uid : uids) {
        QVERIFY2(uid != "0", statusField(pid, "Uid").constData());
        if (!expectedUid.isEmpty())
            QCOMPARE(uid, expectedUid);
    }
    for (const QByteArray& gid : statusField(pid, "Gid").split('\t'))
        QVERIFY2(gid != "0", statusField(pid, "Gid").constData());
    // An empty Groups value means no supplementary groups are left.
    QCOMPARE(statusField(pid, "Groups"), QByteArray());
    QCOMPARE(statusField(pid, "CapEff"), QByteArray("0000000000000000"));
    QCOMPARE(statusField(pid, "CapPrm"), QByteArray("0000000000000000"));
    QCOMPARE(statusField(pid, "CapInh"), QByteArray("0000000000000000"));
    QCOMPARE(statusField(pid, "CapAmb"), QByteArray("0000000000000000"));
    // Started as root it empties the bounding set too (only root may), so nothing it could still
    // run would ever hold a capability.
    if (geteuid() == 0)
        QCOMPARE(statusField(pid, "CapBnd"), QByteArray("0000000000000000"));
    QCOMPARE(statusField(pid, "NoNewPrivs"), QByteArray("1"));
    // Still does its job after the drop.
    h.process.write("out 0x301 0x05\n");
    QCOMPARE(h.answer(), QByteArray("ok"));
    h.process.closeWriteChannel();
    QVERIFY(h.finish());
    QCOMPARE(h.process.exitCode(), 0);
    QCOMPARE(h.process.readAllStandardError(), QByteArray("wrote 0x301 0x05\n"));
}

// Input ends in the middle of a line. Every complete line is acted on, but the partial last line
// is refused even when it would be valid, such as "0x7e" with no newline.
void TestPortioHelper::binaryActsOnlyOnLinesWithTheirNewline_data()
{
    QTest::addColumn<QByteArray>("input"); // all of it, then end of input
    QTest::addColumn<QByteArray>("reports");
    QTest::addColumn<int>("oks");
    QTest::newRow("data byte cut short") << QByteArray("out 0x301 0x01\nout 0x302 0x7")
                                         << QByteArray("wrote 0x301 0x01\n") << 1;
    QTest::newRow("request complete but for its newline")
        << QByteArray("out 0x301 0x01\nout 0x302 0x7e") << QByteArray("wrote 0x301 0x01\n") << 1;
    QTest::newRow("data byte cut to one digit, no 0x")
        << QByteArray("out 0x301 0x03\nout 0x302 f") << QByteArray("wrote 0x301 0x03\n") << 1;
    QTest::newRow("only a partial line") << QByteArray("out 0x301 0x01") << QByteArray() << 0;
    QTest::newRow("two lines, then an index without its newline")
        << QByteArray("out 0x301 0x02\nout 0x302 0x00\nout 0x301 0x3")
        << QByteArray("wrote 0x301 0x02\nwrote 0x302 0x00\n") << 2;
}

void TestPortioHelper::binaryActsOnlyOnLinesWithTheirNewline()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, reports);
    QFETCH(int, oks);
    Helper h;
    QVERIFY(h.start({"--simulate", "0x300"}));
    QCOMPARE(h.answer(), QByteArray("ready"));
    h.process.write(input);
    h.process.closeWriteChannel();
    QVERIFY(h.finish());
    QCOMPARE(h.process.exitStatus(), QProcess::NormalExit);
    // The cut line is refused, so the caller learns that its last request was not done.
    QCOMPARE(h.process.exitCode(), 1);
    // Read after exit: one "ok" per complete line, followed by the single refusal.
    const QList<QByteArray> answers = h.remainingAnswers();
    QCOMPARE(answers.size(), oks + 1);
    QCOMPARE(answers.count("ok"), oks);
    QVERIFY2(answers.last().startsWith("refused: "), answers.last().constData());
    QCOMPARE(h.process.readAllStandardError(), reports);
}

void TestPortioHelper::binaryExitsWhenItsAnswersCannotBeWritten_data()
{
    QTest::addColumn<int>("sink");
    QTest::addColumn<bool>("ignoreSigpipe"); // as a parent may hand it down
    QTest::addColumn<QByteArray>("reports"); // at most the one write whose "ok" was lost
    QTest::newRow("full device") << int(Sink::FullDevice) << false << QByteArray();
    QTest::newRow("closed pipe, SIGPIPE ignored")
        << int(Sink::PipeClosedAfterReady) << true << QByteArray("wrote 0x301 0x01\n");
    QTest::newRow("closed pipe, SIGPIPE default")
        << int(Sink::PipeClosedAfterReady) << false << QByteArray("wrote 0x301 0x01\n");
}

// With /dev/full even "ready" cannot be written, so the helper stops before any port write and
// stderr stays empty. With the pipe, the first request is written and reported, then its "ok"
// fails. The second request is never acted on.
void TestPortioHelper::binaryExitsWhenItsAnswersCannotBeWritten()
{
    QFETCH(int, sink);
    QFETCH(bool, ignoreSigpipe);
    QFETCH(QByteArray, reports);
    int answers[2] = {-1, -1};
    Helper h;
    if (Sink(sink) == Sink::FullDevice) {
        h.process.setStandardOutputFile(QStringLiteral("/dev/full"));
    } else {
        // O_CLOEXEC keeps both pipe ends out of the program the child runs. Only the dup2 copy on
        // stdout, which does not carry the flag, survives the exec.
        QVERIFY(::pipe2(answers, O_CLOEXEC) == 0);
    }
    const int answerFd = answers[1];
    // The modifier runs in the child before exec. It points stdout at the pipe in place of
    // QProcess's channel, and sets SIGPIPE to ignored or default, a setting that survives the
    // exec.
    h.process.setChildProcessModifier([answerFd, ignoreSigpipe] {
        if (answerFd >= 0)
            ::dup2(answerFd, STDOUT_FILENO);
        struct sigaction action = {};
        action.sa_handler = ignoreSigpipe ? SIG_IGN : SIG_DFL;
        ::sigaction(SIGPIPE, &action, nullptr);
    });
    const bool started = h.start({"--simulate", "0x300"});
    // Closing the test's copy of the write end lets lineFromPipe see end of file if the helper
    // exits without writing, instead of waiting for the timeout.
    if (answers[1] >= 0)
        ::close(answers[1]);
    // If the start failed, the read end is closed here because QVERIFY returns at once.
    if (!started && answers[0] >= 0)
        ::close(answers[0]);
    QVERIFY(started);
    if (answers[0] >= 0) {
        const QByteArray ready = lineFromPipe(answers[0]);
        // From here on nobody can read an answer.
        ::close(answers[0]);
        QCOMPARE(ready, QByteArray("ready"));
    }
    // The first request is acted on before its "ok" fails to be written, which is why exactly one
    // write may be reported.
    h.process.write("out 0x301 0x01\nout 0x302 0x41\n");
    h.process.closeWriteChannel();
    QVERIFY(h.finish());
    // Killed by SIGPIPE or ended with a failure, but never a clean end.
    QVERIFY2(h.process.exitStatus() == QProcess::CrashExit || h.process.exitCode() != 0,
             QByteArray::number(h.process.exitCode()).constData());
    // With SIGPIPE ignored the failed write returns an error instead of killing the helper, so it
    // must exit by itself with a non-zero code.
    if (ignoreSigpipe)
        QCOMPARE(h.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(h.process.readAllStandardError(), reports);
}

QTEST_GUILESS_MAIN(TestPortioHelper)
#include "test_portio_helper.moc"
