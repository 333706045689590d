// The port-I/O library: the simulated card, the automatic choice of backend, the dump that
// end-to-end runs read, and the real backend's decision when port access is refused.

#include "PortIO.h"
#include "RealPorts.h"
#include "TickCounter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using Write = std::pair<int, int>; // port, value

// Every test shares m_dir, which holds the log named in initTestCase and the plain files that act
// as port devices. cleanup runs after each test, so a backend override or a tick source set by one
// test never reaches the next.
class TestPortIO : public QObject {
    Q_OBJECT

private slots:
    // The automatic choice reads these variables, so they must be set before anything calls
    // PortIO::backend(). automaticChoiceIsTheLoggedSimulatedCard depends on the base and the log
    // path given here.
    void initTestCase()
    {
        // The automatic choice is made once per process: make sure it can only be the simulated card.
        QVERIFY(m_dir.isValid());
        qputenv("SETUP_PORTIO", "simulate");
        // The base is written in hex without 0x. The later test writes 0x2A1 and 0x2A2, which are
        // base+1 and base+2 of this 0x2a0.
        qputenv("SETUP_PORTIO_CARDBASE", "2a0");
        qputenv("SETUP_PORTIO_LOG", m_dir.filePath(QStringLiteral("ports.log")).toLocal8Bit());
    }

    // setBackend(nullptr) drops the override and goes back to the automatic choice, as
    // overrideAndBack checks. An empty source returns TickCounter to its own clock, which
    // tickCounterFollowsTheClock needs after tickCounter has installed a fixed one.
    void cleanup()
    {
        PortIO::setBackend(nullptr);
        TickCounter::setSource({});
    }

    // The card works as an index/data pair: a write to base+1 selects a register and a write to
    // base+2 stores into the selected one. In the row "base 0x308", 0x301/0x302 miss the card,
    // 0x309 selects register 2 and 0x30A stores 0x44, so only register 2 reads 0x44.
    void registerFile_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<QList<Write>>("writes");
        QTest::addColumn<QList<int>>("registers"); // registers 1..10 afterwards

        QTest::newRow("one pair at 0x300") << 0x300 << QList<Write>{{0x301, 1}, {0x302, 0x7F}}
                                           << QList<int>{0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("ten pairs") << 0x300
                                   << QList<Write>{{0x301, 1},  {0x302, 0x20}, {0x301, 2},  {0x302, 0x21},
                                                   {0x301, 3},  {0x302, 0x22}, {0x301, 4},  {0x302, 0x23},
                                                   {0x301, 5},  {0x302, 0x24}, {0x301, 6},  {0x302, 0x25},
                                                   {0x301, 7},  {0x302, 0x26}, {0x301, 8},  {0x302, 0x7F},
                                                   {0x301, 9},  {0x302, 10},   {0x301, 10}, {0x302, 0xFF}}
                                   << QList<int>{0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x7F, 10, 0xFF};
        // The index is kept after a data write, so the second byte to 0x302 replaces the 5 in
        // register 9 with 15.
        QTest::newRow("index stays for a second data write")
            << 0x300 << QList<Write>{{0x301, 9}, {0x302, 5}, {0x302, 15}} << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 15, 0};
        // 0x300 is the base itself and 0x303 lies past the pair. 0x309/0x30A belong to base 0x308,
        // not 0x300, so every register stays 0.
        QTest::newRow("other ports leave the registers")
            << 0x300 << QList<Write>{{0x300, 1}, {0x303, 2}, {0x309, 1}, {0x30A, 3}}
            << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("base 0x308") << 0x308 << QList<Write>{{0x301, 1}, {0x302, 9}, {0x309, 2}, {0x30A, 0x44}}
                                    << QList<int>{0, 0x44, 0, 0, 0, 0, 0, 0, 0, 0};
        // The simulated card takes an unaligned base such as 0x2345, which the helper's command
        // line refuses.
        QTest::newRow("base 0x2345") << 0x2345 << QList<Write>{{0x2346, 10}, {0x2347, 0x0F}}
                                     << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0F};
    }

    // Each write is logged, including writes that miss the pair. reg() reads the register file
    // without a port access, so the log holds exactly the writes.
    void registerFile()
    {
        QFETCH(int, base);
        QFETCH(QList<Write>, writes);
        QFETCH(QList<int>, registers);
        SimulatedCard card(static_cast<std::uint16_t>(base));
        PortIO::setBackend(&card);
        for (const auto& [port, value] : writes)
            OutPortB(static_cast<std::uint16_t>(port), static_cast<std::uint8_t>(value));
        QList<int> got;
        for (int index = 1; index <= 10; ++index)
            got << card.reg(index);
        QCOMPARE(got, registers);
        QCOMPARE(card.accesses().size(), writes.size());
    }

    void accessesAreLoggedInOrderWithTicks()
    {
        std::uint32_t tick = 100;
        // The source adds 7 before it returns, so the four accesses get the ticks 107, 114, 121
        // and 128.
        TickCounter::setSource([&] { return tick += 7; });
        SimulatedCard card;
        PortIO::setBackend(&card);

        QCOMPARE(InPortB(0x61), std::uint16_t(0x20));
        OutPortB(0x301, 1);
        OutPortB(0x302, 0x7F);
        // Reading the data port does not read back register 1, which holds 0x7F; it answers 0xFF.
        QCOMPARE(InPortB(0x302), std::uint16_t(0xFF));

        const QList<SimulatedCard::Access>& log = card.accesses();
        QCOMPARE(log.size(), 4);
        const bool writes[] = {false, true, true, false};
        const std::uint16_t ports[] = {0x61, 0x301, 0x302, 0x302};
        const std::uint8_t values[] = {0x20, 1, 0x7F, 0xFF};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(log.at(i).write, writes[i]);
            QCOMPARE(log.at(i).port, ports[i]);
            QCOMPARE(log.at(i).value, values[i]);
            QCOMPARE(log.at(i).tick, std::uint32_t(107 + 7 * i));
        }
        // clear() empties the log but keeps the register contents.
        card.clear();
        QVERIFY(card.accesses().isEmpty());
        QCOMPARE(card.reg(1), std::uint8_t(0x7F));
    }

    // With the driver off, reads answer kDriverAbsent and writes leave the registers alone.
    // Switching the driver back on restores normal reads on the same card.
    void driverNotLoaded()
    {
        SimulatedCard card;
        card.setDriverLoaded(false);
        PortIO::setBackend(&card);
        QCOMPARE(InPortB(0x61), kDriverAbsent);
        QCOMPARE(InPortB(0x300), kDriverAbsent);
        OutPortB(0x301, 1);
        OutPortB(0x302, 0x7F);
        // The library is still called; nothing reaches the card.
        QCOMPARE(card.accesses().size(), 4);
        QCOMPARE(card.reg(1), std::uint8_t(0));

        card.setDriverLoaded(true);
        QCOMPARE(InPortB(0x61), std::uint16_t(0x20));
    }

    void dumpListsAccessesAndRegisters()
    {
        // 4294967295 is the largest 32-bit tick, so the dump must print it in full as unsigned
        // decimal.
        TickCounter::setSource([] { return 4294967295u; });
        // in() and out() are called on the card directly, with no backend set, and they are logged
        // all the same.
        SimulatedCard card(0x300);
        card.in(0x61);
        card.out(0x301, 10);
        card.out(0x302, 0xAB);
        card.out(0x301, 1);
        card.out(0x302, 0x7F);
        // Each access is one line: R or W, the port as four uppercase hex digits, the value as
        // two, then the tick. After that come registers 01 to 0A, and 0A holds the 0xAB written
        // after index 10.
        const QString expected = QStringLiteral("R 0061 20 t=4294967295\n"
                                                "W 0301 0A t=4294967295\n"
                                                "W 0302 AB t=4294967295\n"
                                                "W 0301 01 t=4294967295\n"
                                                "W 0302 7F t=4294967295\n"
                                                "REG 01=7F\nREG 02=00\nREG 03=00\nREG 04=00\nREG 05=00\n"
                                                "REG 06=00\nREG 07=00\nREG 08=00\nREG 09=00\nREG 0A=AB\n");
        QCOMPARE(card.dump(), expected);
    }

    // This depends only on initTestCase's environment. The log file holds the same text that
    // dump() returns at the moment it is read.
    void automaticChoiceIsTheLoggedSimulatedCard()
    {
        auto* card = dynamic_cast<SimulatedCard*>(&PortIO::backend());
        QVERIFY(card);
        QVERIFY(InPortB(0x61) != kDriverAbsent);
        // With base 0x2a0, 0x2A1 selects register 3 and 0x2A2 stores 0x55 into it.
        OutPortB(0x2A1, 3);
        OutPortB(0x2A2, 0x55);
        QCOMPARE(card->reg(3), std::uint8_t(0x55));

        QFile log(m_dir.filePath(QStringLiteral("ports.log")));
        QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(log.readAll());
        QCOMPARE(text, card->dump());
        QVERIFY(text.contains(QStringLiteral("W 02A2 55 t=")));
        QVERIFY(text.contains(QStringLiteral("REG 03=55\n")));
    }

    void overrideAndBack()
    {
        SimulatedCard card;
        card.setDriverLoaded(false);
        PortIO::setBackend(&card);
        QCOMPARE(&PortIO::backend(), &card);
        PortIO::setBackend(nullptr);
        QVERIFY(&PortIO::backend() != &card);
        // The automatic card has its driver loaded, so the read is no longer absent.
        QVERIFY(InPortB(0x61) != kDriverAbsent);
    }

    void realPortsWithoutAccessCountAsAbsent()
    {
        QList<int> asked;
        RealPorts::Probes probes;
        // -1 means the port device cannot be opened, so each port must be granted on its own.
        probes.openDevPort = [] { return -1; };
        // Refuses every port: answering true here would execute real port instructions.
        probes.grantPort = [&](std::uint16_t port) {
            asked << port;
            return false;
        };
        RealPorts ports(probes);
        QVERIFY(!ports.usesDevPort());
        QCOMPARE(ports.in(0x61), kDriverAbsent);
        QCOMPARE(ports.in(0x61), kDriverAbsent);
        ports.out(0x301, 1);
        ports.out(0x301, 2);
        // Each port is asked once even though it was used twice, so a refusal is remembered per
        // port.
        QCOMPARE(asked, (QList<int>{0x61, 0x301}));

        // Probes left empty act as if nothing was granted.
        RealPorts nothing{RealPorts::Probes{}};
        QCOMPARE(nothing.in(0x61), kDriverAbsent);
        nothing.out(0x301, 1);
    }

    void realPortsThroughAPortFile()
    {
        // A plain file stands in for /dev/port: one byte per port at its offset.
        const QString path = m_dir.filePath(QStringLiteral("port"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray bytes(0x400, '\0');
            bytes[0x61] = char(0x31);
            file.write(bytes);
        }
        int grants = 0;
        RealPorts::Probes probes;
        // The file is opened read-write, so both in() and out() go through it at the port's
        // offset.
        probes.openDevPort = [&] { return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC); };
        probes.grantPort = [&](std::uint16_t) {
            ++grants;
            return false;
        };
        {
            RealPorts ports(probes);
            QVERIFY(ports.usesDevPort());
            QCOMPARE(ports.in(0x61), std::uint16_t(0x31));
            ports.out(0x301, 0x0A);
            ports.out(0x302, 0xFF);
            QCOMPARE(ports.in(0x301), std::uint16_t(0x0A));
            // 0x1000 lies past the 0x400-byte file.
            QCOMPARE(ports.in(0x1000), kDriverAbsent); // beyond the file: the read fails
        }
        // Once the port file has opened, grantPort is never consulted.
        QCOMPARE(grants, 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(quint8(bytes.at(0x301)), quint8(0x0A));
        QCOMPARE(quint8(bytes.at(0x302)), quint8(0xFF));
    }

    // For each backend that has no access, open and the first data write report the same sentence.
    // "index only" grants 0x301 but not 0x302, so partial access counts as none.
    void openAndWriteError_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("openError");
        QTest::addColumn<QString>("writeError");
        const QString none = QStringLiteral("this machine gives no access to I/O ports");
        QTest::newRow("simulated card, driver loaded") << QStringLiteral("card") << QString() << QString();
        QTest::newRow("simulated card, driver not loaded") << QStringLiteral("no driver") << none << none;
        QTest::newRow("real ports, every grant refused") << QStringLiteral("refused") << none << none;
        QTest::newRow("real ports, only the index port granted") << QStringLiteral("index only") << none << none;
    }

    void openAndWriteError()
    {
        QFETCH(QString, backend);
        QFETCH(QString, openError);
        QFETCH(QString, writeError);
        SimulatedCard card;
        card.setDriverLoaded(backend != QLatin1String("no driver"));
        RealPorts::Probes probes;
        probes.openDevPort = [] { return -1; };
        // Never grants the data port: a granted port would execute real port instructions.
        probes.grantPort = [&](std::uint16_t port) { return backend == QLatin1String("index only") && port == 0x301; };
        RealPorts ports(probes);
        const bool real = backend == QLatin1String("refused") || backend == QLatin1String("index only");
        PortBackend& chosen = real ? static_cast<PortBackend&>(ports) : card;
        // "no answer" stays if the callback is never called, and it then differs from every
        // expected value, including the empty one.
        QString answer = QStringLiteral("no answer");
        chosen.open(0x300, [&](const QString& error) { answer = error; });
        QCOMPARE(answer, openError);
        QCOMPARE(chosen.writeError(), QString()); // nothing written yet
        chosen.out(0x302, 0x7F);
        QCOMPARE(chosen.writeError(), writeError);
    }

    void realPortsWriteErrorThroughAPortFile()
    {
        // A port file that refuses writes stands for a /dev/port write that fails.
        const QString path = m_dir.filePath(QStringLiteral("readonly-port"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(0x400, '\0'));
        }
        RealPorts::Probes probes;
        // The file is opened read-only, so opening succeeds while writes through it fail.
        probes.openDevPort = [&] { return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC); };
        RealPorts ports(probes);
        QString answer = QStringLiteral("no answer");
        ports.open(0x300, [&](const QString& error) { answer = error; });
        // The callback is called with an empty error, which means open succeeded.
        QCOMPARE(answer, QString());
        ports.out(0x301, 1);
        // The message names the port in 0x hex and then gives the reason.
        QVERIFY2(ports.writeError().startsWith(QLatin1String("the write to port 0x301 failed: ")),
                 qPrintable(ports.writeError()));
    }

    void tickCounter_data()
    {
        QTest::addColumn<uint>("start");
        QTest::addColumn<uint>("now");
        QTest::addColumn<uint>("elapsed");
        QTest::newRow("plain") << 1000u << 1011u << 11u;
        // elapsed is now minus start modulo 2^32: from 0xFFFFFFF8 it takes 8 steps to wrap to 0,
        // and 3 more to reach 3, giving 11.
        QTest::newRow("across the wrap") << 0xFFFFFFF8u << 3u << 11u;
        QTest::newRow("no time") << 0xFFFFFFFFu << 0xFFFFFFFFu << 0u;
    }

    void tickCounter()
    {
        QFETCH(uint, start);
        QFETCH(uint, now);
        QFETCH(uint, elapsed);
        QCOMPARE(TickCounter::elapsed(start, now), std::uint32_t(elapsed));
        // The lambda captures now by reference, and now() returns it.
        TickCounter::setSource([&] { return now; });
        QCOMPARE(TickCounter::now(), std::uint32_t(now));
    }

    void tickCounterFollowsTheClock()
    {
        // This runs on the default clock because cleanup removed the fixed source.
        const std::uint32_t first = TickCounter::now();
        QVERIFY(first != 0);
        // QTRY_VERIFY polls until more than 10 ticks have passed, within its default timeout. The
        // next check bounds the count from above.
        QTRY_VERIFY(TickCounter::elapsed(first, TickCounter::now()) > 10);
        QVERIFY(TickCounter::elapsed(first, TickCounter::now()) < 60000);
    }

private:
    // A single directory serves the whole run, and QTemporaryDir removes it when the test object
    // is destroyed.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestPortIO)
#include "test_portio.moc"
