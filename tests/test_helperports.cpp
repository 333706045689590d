// The helper backend against the real helper binary on its simulated card (--simulate), over its
// pipes: the driver probe starts nothing, the twenty writes keep their waits, a refusal or a dead
// helper ends the writes, another card starts another helper, and pkexec's refusal is reported.
// A last case runs the chain through the real pkexec when the polkit test script asks for it.

#include "CardWriter.h"
#include "HelperMessages.h"
#include "HelperPorts.h"
#include "PortIO.h"
#include "ScriptedCard.h"
#include "TickCounter.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {

// Path of the built helper, set at compile time by SETUP_PORTIO_HELPER_BINARY. The tests that run
// it pass Launch::Simulate so it works on its simulated card.
const QString kHelper = QStringLiteral(SETUP_PORTIO_HELPER_BINARY);

// One write as Recording saw it: the port and byte, the tick read right after out() returned, and
// writeError() at that moment, which is empty when the helper answered ok.
struct Sent {
    std::uint16_t port;
    std::uint8_t value;
    std::uint32_t tick;
    QString error;
};

// Passes everything to the helper backend and records each write with its answer.
class Recording : public PortBackend {
public:
    // Holds a reference, so the HelperPorts must outlive the Recording; both are locals of the
    // same test.
    explicit Recording(HelperPorts& ports) : m_ports(ports) {}
    std::uint16_t in(std::uint16_t port) override { return m_ports.in(port); }
    // Records after forwarding the write, so each entry holds that write's own answer. afterWrite
    // gets the count including this write, so count == 5 fires right after the fifth.
    void out(std::uint16_t port, std::uint8_t value) override
    {
        m_ports.out(port, value);
        sent.append({port, value, TickCounter::now(), m_ports.writeError()});
        if (afterWrite)
            afterWrite(sent.size());
    }
    void open(std::uint16_t base, std::function<void(const QString&)> done) override
    {
        m_ports.open(base, std::move(done));
    }
    QString writeError() const override { return m_ports.writeError(); }

    QList<Sent> sent;
    std::function<void(qsizetype)> afterWrite;

private:
    HelperPorts& m_ports;
};

// Formats one helper report line: the port in lowercase hex without padding, the value padded to
// two hex digits. For example, report(0x301, 10) gives "wrote 0x301 0x0a".
QString report(int port, int value)
{
    return QStringLiteral("wrote 0x%1 0x%2")
        .arg(QString::number(port, 16), QString::number(value, 16).rightJustified(2, QLatin1Char('0')));
}

// Two reports per register, the index to base + 1 and then the value to base + 2. Ten registers
// therefore give twenty lines, and with base 0x300 the first line is for port 0x301.
QStringList expectedReports(int base)
{
    QStringList result;
    for (const auto& reg : tenRegisters())
        result << report(base + 1, reg.index) << report(base + 2, reg.value);
    return result;
}

// Opens and waits for the answer with the event loop running.
QString openAndWait(HelperPorts& ports, std::uint16_t base)
{
    bool answered = false;
    QString result;
    ports.open(base, [&](const QString& error) {
        answered = true;
        result = error;
    });
    // qWaitFor keeps the event loop running for up to 10 s. On a timeout it returns the text "no
    // answer", which keeps a timeout apart from the empty string that means success.
    if (!QTest::qWaitFor([&] { return answered; }, 10000))
        return QStringLiteral("no answer");
    return result;
}

// Writes body under a /bin/sh line and adds owner execute permission. Returns false when the file
// cannot be opened or its permissions cannot be set.
bool writeScript(const QString& path, const QString& body)
{
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write("#!/bin/sh\n" + body.toUtf8() + "\n");
    script.close();
    return script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

bool processExists(qint64 pid)
{
    // kill with signal 0 sends nothing and only checks that the process exists. The pid > 0 test
    // stops 0 and negative values, which kill treats as process groups, from counting.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

} // namespace

class TestHelperPorts : public QObject {
    Q_OBJECT

private slots:
    void init() { TickCounter::setSource({}); }
    // PortIO keeps a pointer to the backend, and the backends are test locals. It is cleared after
    // each test so that no later test reaches a destroyed one.
    void cleanup() { PortIO::setBackend(nullptr); }

    // In every row the probe port 0x61 is read while the policy path points nowhere. The present
    // helper under Simulate answers 0x20; a missing helper, or Pkexec without its policy file,
    // gives kDriverAbsent.
    void probeStartsNothing_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<int>("launch");
        QTest::addColumn<int>("answer");
        QTest::newRow("helper present: a plausible byte")
            << kHelper << int(HelperPorts::Launch::Simulate) << 0x20;
        QTest::newRow("helper missing: the driver is absent")
            << QStringLiteral("/nonexistent/setup-portio") << int(HelperPorts::Launch::Simulate)
            << int(kDriverAbsent);
        QTest::newRow("pkexec without its policy: the driver is absent")
            << kHelper << int(HelperPorts::Launch::Pkexec) << int(kDriverAbsent);
    }

    void probeStartsNothing()
    {
        QFETCH(QString, helper);
        QFETCH(int, launch);
        QFETCH(int, answer);
        HelperPorts ports(helper, HelperPorts::Launch(launch), QString(),
                          {QStringLiteral("/nonexistent/org.trellis.setup.portio.policy")});
        // processId() of 0 shows that the probe started no helper process, whatever it answered.
        QCOMPARE(int(ports.in(0x61)), answer);
        QCOMPARE(ports.processId(), 0);
    }

    // A full CardWriter sequence at base 0x300 through Recording, with the helper writing its
    // reports to a log file in a temporary directory.
    void twentyWritesWithTheirWaits()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("reports.log"));
        HelperPorts ports(kHelper, HelperPorts::Launch::Simulate, log);
        Recording recording(ports);
        PortIO::setBackend(&recording);
        CardWriter writer;
        QSignalSpy finished(&writer, &CardWriter::finished);
        QSignalSpy failed(&writer, &CardWriter::failed);
        QVERIFY(writer.start(0x300, tenRegisters()));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        QCOMPARE(failed.size(), 0);

        QCOMPARE(recording.sent.size(), 20);
        for (qsizetype i = 0; i < recording.sent.size(); ++i) {
            QCOMPARE(recording.sent.at(i).error, QString()); // each byte answered "ok"
            if (i > 0) {
                // Ticks are unsigned, so the difference stays correct across a wraparound. Every
                // gap must exceed CardWriter::kWaitMs.
                const std::uint32_t gap = recording.sent.at(i).tick - recording.sent.at(i - 1).tick;
                QVERIFY2(gap > CardWriter::kWaitMs,
                         qPrintable(QStringLiteral("byte %1: %2 ms").arg(i).arg(gap)));
            }
        }
        // reports() may lag behind the writes, hence QTRY. It must match the twenty expected lines
        // in order.
        QTRY_COMPARE(ports.reports(), expectedReports(0x300));
        // The helper stays for the next sequence.
        QVERIFY(processExists(ports.processId()));
        // The log is read only after stop(), and it must hold the same twenty lines.
        ports.stop();
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 expectedReports(0x300));
    }

    void refusedRequestEndsTheHelper_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("value");
        // Each row is a request the helper refuses at base 0x300: a port other than 0x301 and
        // 0x302, an index of 11, and the probe port.
        QTest::newRow("another port") << 0x303 << 1;
        QTest::newRow("an index outside 1 to 10") << 0x301 << 11;
        QTest::newRow("the driver probe's port") << 0x61 << 0;
    }

    void refusedRequestEndsTheHelper()
    {
        QFETCH(int, port);
        QFETCH(int, value);
        HelperPorts ports(kHelper, HelperPorts::Launch::Simulate);
        // A successful open and one accepted write come first, so the refusal below reaches a
        // running helper whose pid is known.
        QCOMPARE(openAndWait(ports, 0x300), QString());
        ports.out(0x301, 1);
        QCOMPARE(ports.writeError(), QString());
        const qint64 pid = ports.processId();
        ports.out(static_cast<std::uint16_t>(port), static_cast<std::uint8_t>(value));
        QVERIFY2(ports.writeError().startsWith(QLatin1String("the port helper refused a request: ")),
                 qPrintable(ports.writeError()));
        // After a refusal, processId() is 0 at once, while the old process may take a moment to
        // exit, hence QTRY_VERIFY.
        QCOMPARE(ports.processId(), 0);
        QTRY_VERIFY(!processExists(pid));
        // Nothing more is sent.
        ports.out(0x302, 0x20);
        QVERIFY(!ports.writeError().isEmpty());
        // Only the write before the refusal was reported; neither the refused request nor the
        // later 0x302 write appears.
        QCOMPARE(ports.reports(), QStringList{report(0x301, 1)});
    }

    void helperDyingMidSequence()
    {
        HelperPorts ports(kHelper, HelperPorts::Launch::Simulate);
        Recording recording(ports);
        // Kills the helper right after the fifth write returns, in the middle of the twenty-write
        // sequence.
        recording.afterWrite = [&](qsizetype count) {
            if (count == 5)
                ::kill(static_cast<pid_t>(ports.processId()), SIGKILL);
        };
        PortIO::setBackend(&recording);
        CardWriter writer;
        QSignalSpy finished(&writer, &CardWriter::finished);
        QSignalSpy failed(&writer, &CardWriter::failed);
        QVERIFY(writer.start(0x300, tenRegisters()));
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
        // CardWriter fails once, with this text, and never emits finished.
        QCOMPARE(failed.first().first().toString(), QStringLiteral("the port helper ended unexpectedly"));
        // The sixth byte found the helper gone; nothing was sent after it.
        QCOMPARE(recording.sent.size(), 6);
        QVERIFY(!recording.sent.last().error.isEmpty());
        // The 100 ms wait gives the writer time to send more if it would; the count must stay at
        // six.
        QTest::qWait(100);
        QCOMPARE(recording.sent.size(), 6);
        QCOMPARE(finished.size(), 0);
        QVERIFY(!writer.writing());
        // The fifth report may be lost with the helper: it reports after answering "ok".
        const QStringList reports = ports.reports();
        // Four or five reports, each matching the expected sequence from its start.
        QVERIFY2(reports.size() >= 4 && reports.size() <= 5, qPrintable(reports.join(QLatin1Char(','))));
        QCOMPARE(reports, expectedReports(0x300).mid(0, reports.size()));
    }

    // Opening the same base twice keeps one process. Base 0x2E0 replaces it, and the old process
    // must already be gone when that open answers.
    void anotherBaseStartsAnotherHelper()
    {
        HelperPorts ports(kHelper, HelperPorts::Launch::Simulate);
        QCOMPARE(openAndWait(ports, 0x300), QString());
        const qint64 first = ports.processId();
        QVERIFY(processExists(first));
        QCOMPARE(openAndWait(ports, 0x300), QString());
        QCOMPARE(ports.processId(), first); // the same card: the same helper
        QCOMPARE(openAndWait(ports, 0x2E0), QString());
        const qint64 second = ports.processId();
        QVERIFY(second != first);
        QVERIFY(!processExists(first));
        // 0x2E1 is base + 1 of the new card and is accepted. 0x301 belonged to the old card and
        // now gives an error, so only one report appears.
        ports.out(0x2E1, 1);
        QCOMPARE(ports.writeError(), QString());
        // The new helper takes only the new card's ports.
        ports.out(0x301, 1);
        QVERIFY(!ports.writeError().isEmpty());
        QTRY_COMPARE(ports.reports(), QStringList{report(0x2E1, 1)});
    }

    // pkexec's own messages and the helper's refusals, as the user reads them.
    void messages_data()
    {
        // exitCode is the exit status seen, pkexecLines the lines pkexec printed, refusal the
        // helper's own refusal text, and says the phrases the message must contain.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("pkexecLines");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("says"); // phrases the text holds
        const QString prefix = QStringLiteral("Error executing command as another user: ");
        // The pkttyagent row expects the pid passed to helperEnded, 4242, in the suggested
        // command.
        QTest::newRow("no authentication agent: how to start one for this program")
            << 127 << QStringList{prefix + "No authentication agent found."} << QString()
            << QStringList{"no authentication agent is running", "In a second terminal, run: pkttyagent --process 4242"};
        QTest::newRow("cancelled at the prompt")
            << 126 << QStringList{prefix + "Request dismissed"} << QString()
            << QStringList{"the authentication was cancelled", "click \"Use These Resources\" again"};
        QTest::newRow("not authorized, with pkexec's line after it")
            << 127 << QStringList{prefix + "Not authorized", "This incident has been reported."} << QString()
            << QStringList{"the authorization was refused", "password was not accepted",
                           "not a remote, SSH or switched-away one"};
        QTest::newRow("pkexec not set-uid")
            << 127 << QStringList{"pkexec must be setuid root"} << QString()
            << QStringList{"must be set-uid root", "apt install --reinstall pkexec"};
        QTest::newRow("no polkit service")
            << 127 << QStringList{"Error getting authority: Error initializing authority: Could not connect"}
            << QString() << QStringList{"polkit service", "apt install polkitd"};
        QTest::newRow("the helper missing behind pkexec")
            << 127 << QStringList{"Cannot run program /usr/libexec/setup-portio: No such file or directory"}
            << QString() << QStringList{"could not run the port helper (/usr/libexec/setup-portio: No such file"};
        // Rows with exit status 3 and no pkexec lines carry the helper's refusal. The rows expect
        // the errno in it to choose the wording; an errno without wording of its own, or a refusal
        // that is not about ports, is passed on.
        QTest::newRow("a kernel without I/O ports (ENOSYS)")
            << 3 << QStringList{}
            << "no access to ports 0x301-0x302 (ioperm: errno 38, Function not implemented)"
            << QStringList{"this kernel gives no access to I/O ports", "virtual machine or a container"};
        QTest::newRow("a kernel in lockdown (EPERM)")
            << 3 << QStringList{} << "no access to ports 0x301-0x302 (ioperm: errno 1, Operation not permitted)"
            << QStringList{"the kernel refuses access to I/O ports", "Secure Boot"};
        QTest::newRow("another errno names the ports")
            << 3 << QStringList{} << "no access to ports 0x2e1-0x2e2 (ioperm: errno 22, Invalid argument)"
            << QStringList{"the kernel refused access to the card's ports 0x2e1-0x2e2 (Invalid argument)"};
        QTest::newRow("another refusal is passed on")
            << 3 << QStringList{} << "cannot drop privilege: capabilities remain"
            << QStringList{"the port helper refused: cannot drop privilege: capabilities remain"};
        // Unrecognised pkexec text is quoted. A status with neither pkexec lines nor a refusal is
        // reported with its number, 5 here.
        QTest::newRow("an unknown pkexec failure keeps pkexec's words")
            << 127 << QStringList{"Error executing command as another user: Something new"} << QString()
            << QStringList{"the authorization was refused or cancelled (pkexec: Error executing command as "
                           "another user: Something new)"};
        QTest::newRow("a helper that ended for no reason it gave")
            << 5 << QStringList{} << QString() << QStringList{"ended before it was ready (status 5)"};
    }

    void messages()
    {
        QFETCH(int, exitCode);
        QFETCH(QStringList, pkexecLines);
        QFETCH(QString, refusal);
        QFETCH(QStringList, says);
        const QString text = HelperMessages::helperEnded(exitCode, pkexecLines, refusal, 4242);
        for (const QString& phrase : says)
            QVERIFY2(text.contains(phrase), qPrintable(text));
        // It completes "...not written to the card: " and is plain text, one line.
        QVERIFY(!text.endsWith(QLatin1Char('.')));
        QVERIFY(text.at(0).isLower());
        // isPrint() rejects control characters such as a newline, so the message stays on one
        // line.
        for (const QChar c : text)
            QVERIFY2(c.isPrint(), qPrintable(QStringLiteral("U+%1 in %2").arg(c.unicode(), 4, 16).arg(text)));
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("pkexec"); // the body of a stand-in for pkexec, or empty to run the helper directly
        QTest::addColumn<QString>("helper");
        QTest::addColumn<int>("base");
        QTest::addColumn<QString>("error");
        QTest::newRow("authentication cancelled")
            << QStringLiteral("echo 'Error executing command as another user: Request dismissed' >&2; exit 126")
            << kHelper << 0x300 << QStringLiteral("the authentication was cancelled");
        QTest::newRow("no authentication agent")
            << QStringLiteral("echo 'Error executing command as another user: No authentication agent found.' "
                              ">&2; exit 127")
            << kHelper << 0x300
            << QStringLiteral("no authentication agent is running to ask for the administrator's password. "
                              "In a second terminal, run: pkttyagent --process %1")
                   .arg(QCoreApplication::applicationPid());
        // Base 0xFFFF is refused by the helper itself. The write after it goes to base + 1, which
        // the uint16 cast turns from 0x10000 into port 0.
        QTest::newRow("the helper refuses its command line")
            << QString() << kHelper << 0xFFFF << QStringLiteral("the port helper refused: ");
        QTest::newRow("the helper missing")
            << QString() << QStringLiteral("/nonexistent/setup-portio") << 0x300
            << QStringLiteral("the port helper /nonexistent/setup-portio cannot be started");
        // The script at standIn exits 0 at once, but the helper path does not exist, and the error
        // reports it as not installed.
        QTest::newRow("the installed helper missing behind pkexec")
            << QStringLiteral("exit 0") << QStringLiteral("/nonexistent/setup-portio") << 0x300
            << QStringLiteral("the port helper /nonexistent/setup-portio is not installed. Install setup");
    }

    void openFailures()
    {
        QFETCH(QString, pkexec);
        QFETCH(QString, helper);
        QFETCH(int, base);
        QFETCH(QString, error);
        QTemporaryDir dir;
        // Without a pkexec body, the helper runs directly under Simulate. With one, the script is
        // written at standIn and an empty policy file is created so that the policy check passes.
        HelperPorts::Launch launch = HelperPorts::Launch::Simulate;
        const QString policy = dir.filePath(QStringLiteral("policy"));
        const QString standIn = dir.filePath(QStringLiteral("pkexec"));
        if (!pkexec.isEmpty()) {
            QVERIFY(writeScript(standIn, pkexec));
            QFile(policy).open(QIODevice::WriteOnly);
            launch = HelperPorts::Launch::Pkexec;
        }
        // standIn is passed in both cases. The prefix match lets each row give only the start of
        // the error, and a failed open must also make the next write fail.
        HelperPorts ports(helper, launch, QString(), {policy}, standIn);
        const QString got = openAndWait(ports, static_cast<std::uint16_t>(base));
        QVERIFY2(got.startsWith(error), qPrintable(got));
        ports.out(static_cast<std::uint16_t>(base + 1), 1);
        QVERIFY(!ports.writeError().isEmpty());
    }

    // pkexec goes by its absolute path, with its own text agent off and no controlling terminal.
    void pkexecRunsWithoutTerminalOrInternalAgent()
    {
        QTemporaryDir dir;
        const QString seen = dir.filePath(QStringLiteral("seen"));
        const QString standIn = dir.filePath(QStringLiteral("pkexec"));
        // Records its arguments and whether it can open a controlling terminal, then refuses.
        QVERIFY(writeScript(standIn, QStringLiteral("{ echo \"$*\"; if (: </dev/tty) 2>/dev/null; then echo tty; "
                                                     "else echo no-tty; fi; } >'%1'; exit 126")
                                          .arg(seen)));
        const QString policy = dir.filePath(QStringLiteral("policy"));
        QFile(policy).open(QIODevice::WriteOnly);
        HelperPorts ports(kHelper, HelperPorts::Launch::Pkexec, QString(), {policy}, standIn);
        QVERIFY(!openAndWait(ports, 0x300).isEmpty());
        QFile record(seen);
        QVERIFY(record.open(QIODevice::ReadOnly));
        // Expected: the internal agent disabled, the helper's path, the base as 0x300, and no
        // terminal reachable by the script.
        QCOMPARE(QString::fromUtf8(record.readAll()),
                 QStringLiteral("--disable-internal-agent %1 0x300\nno-tty\n").arg(kHelper));
    }

    // A pkexec that stands first in PATH (which could ask for the password itself) is never run.
    void pkexecFromPathIsNeverRun()
    {
        // A script named pkexec that leaves a marker file when run goes first in PATH. The scope
        // guard restores PATH even when a check fails early. HelperPorts gets no pkexec path here,
        // so whichever one it uses must not be the one PATH finds.
        QTemporaryDir dir;
        const QString marker = dir.filePath(QStringLiteral("fake-pkexec-ran"));
        QVERIFY(writeScript(dir.filePath(QStringLiteral("pkexec")),
                            QStringLiteral("touch '%1'; exit 0").arg(marker)));
        // What the real pkexec may run here: a helper that does nothing.
        const QString harmless = dir.filePath(QStringLiteral("harmless-helper"));
        QVERIFY(writeScript(harmless, QStringLiteral("exit 0")));
        const QString policy = dir.filePath(QStringLiteral("policy"));
        QFile(policy).open(QIODevice::WriteOnly);
        const QByteArray path = qgetenv("PATH");
        const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
        qputenv("PATH", QFile::encodeName(dir.path()) + ':' + path);
        HelperPorts ports(harmless, HelperPorts::Launch::Pkexec, QString(), {policy});
        const QString answer = openAndWait(ports, 0x300);
        QVERIFY(!answer.isEmpty()); // whatever the system's pkexec said, the helper never got ready
        QVERIFY2(!QFile::exists(marker), "the pkexec found through PATH was run");
    }

    // Run by tests/e2e/polkit.sh with a private system bus and polkitd: the real pkexec starts
    // SETUP_PORTIO_POLKIT_HELPER (a wrapper that runs the helper with --simulate).
    void throughRealPkexec()
    {
        // Runs only when SETUP_PORTIO_POLKIT_TEST is 1 and a helper is named; otherwise the test
        // is skipped.
        const QString helper = qEnvironmentVariable("SETUP_PORTIO_POLKIT_HELPER");
        if (qEnvironmentVariable("SETUP_PORTIO_POLKIT_TEST") != QLatin1String("1") || helper.isEmpty())
            QSKIP("needs the private system bus and polkitd of tests/e2e/polkit.sh");
        HelperPorts ports(helper, HelperPorts::Launch::Pkexec, QString(),
                          {qEnvironmentVariable("SETUP_PORTIO_POLKIT_POLICY")});
        // The probe still starts no process. HelperPorts itself is the backend here, with no
        // Recording in between, and the writer gets up to 20 s to finish.
        QVERIFY(ports.available());
        QCOMPARE(int(ports.in(0x61)), 0x20);
        QCOMPARE(ports.processId(), 0);
        PortIO::setBackend(&ports);
        CardWriter writer;
        QSignalSpy finished(&writer, &CardWriter::finished);
        QSignalSpy failed(&writer, &CardWriter::failed);
        QVERIFY(writer.start(0x300, tenRegisters()));
        QTRY_VERIFY_WITH_TIMEOUT(finished.size() + failed.size() == 1, 20000);
        QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().first().toString()));
        QCOMPARE(ports.writeError(), QString());
    }

    // Run by tests/e2e/polkit.sh as an ordinary user in a terminal, with polkitd asking for the
    // administrator and no authentication agent anywhere: pkexec asks nothing on the terminal, and
    // the user learns how to give it an agent.
    void throughRealPkexecWithoutAgent()
    {
        // Needs SETUP_PORTIO_POLKIT_TEST set to no-agent. The open must fail with the agent
        // message, naming this test process's own pid for pkttyagent.
        const QString helper = qEnvironmentVariable("SETUP_PORTIO_POLKIT_HELPER");
        if (qEnvironmentVariable("SETUP_PORTIO_POLKIT_TEST") != QLatin1String("no-agent") || helper.isEmpty())
            QSKIP("needs the private system bus and polkitd of tests/e2e/polkit.sh");
        HelperPorts ports(helper, HelperPorts::Launch::Pkexec, QString(),
                          {qEnvironmentVariable("SETUP_PORTIO_POLKIT_POLICY")});
        QVERIFY(ports.available());
        const QString error = openAndWait(ports, 0x300);
        QVERIFY2(error.startsWith(QLatin1String("no authentication agent is running")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("pkttyagent --process %1").arg(QCoreApplication::applicationPid())),
                 qPrintable(error));
    }
};

QTEST_MAIN(TestHelperPorts)
#include "test_helperports.moc"
