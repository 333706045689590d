// The card writer: ten index/data pairs in order, more than 10 ms by the tick counter after every
// byte, the event loop running normally meanwhile, and nothing written once the writer is gone.

#include "CardWriter.h"
#include "PortIO.h"
#include "ScriptedCard.h"
#include "TickCounter.h"

#include <QList>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>

namespace {

using Write = std::pair<int, int>; // port, value

// Each register gives its index to base + 1 and then its value to base + 2, twenty writes in all.
QList<Write> expectedWrites(int base)
{
    QList<Write> result;
    for (const auto& reg : tenRegisters())
        result << Write{base + 1, reg.index} << Write{base + 2, reg.value};
    return result;
}

// Drops each write's tick, so sequences compare by port and value only.
QList<Write> pairsOf(const SimulatedCard& card)
{
    QList<Write> result;
    for (const auto& access : writesOf(card))
        result.append({access.port, access.value});
    return result;
}

// Chooses the tick source that everyByteIsFollowedByTheWait installs for a row.
enum class Clock { OneTickPerReading, AcrossTheWrap, Monotonic };

} // namespace

Q_DECLARE_METATYPE(Clock)

class TestCardWriter : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tenRegistersInOrder_data();
    void tenRegistersInOrder();
    void baseTheCardCannotHaveWritesNothing_data();
    void baseTheCardCannotHaveWritesNothing();
    void everyByteIsFollowedByTheWait_data();
    void everyByteIsFollowedByTheWait();
    void handlersRunBetweenBytesNotInsideThem();
    void secondStartWhileWritingStartsNothing();
    void writerDestroyedWhilePendingWritesNothingMore();
    void failuresEndTheSequence_data();
    void failuresEndTheSequence();
    void writerDestroyedWhileOpeningWritesNothing();

private:
    // Shared by every test. init clears it and installs it as the port backend, so each test sees
    // only its own writes.
    SimulatedCard m_card;
};

void TestCardWriter::init()
{
    m_card.clear();
    // Port writes go to the simulated card, not to the machine's ports.
    PortIO::setBackend(&m_card);
    // A counter that moves 4 ms per reading keeps the waits short in real time.
    TickCounter::setSource([ticks = std::make_shared<std::uint32_t>(1000)] { return *ticks += 4; });
}

void TestCardWriter::cleanup()
{
    // An empty source gives the monotonic clock the Monotonic row uses. Resetting the backend
    // keeps a test's local ScriptedCard from staying installed once it is destroyed.
    TickCounter::setSource({});
    PortIO::setBackend(nullptr);
}

void TestCardWriter::tenRegistersInOrder_data()
{
    QTest::addColumn<int>("base");
    QTest::newRow("control base 300") << 0x300;
    QTest::newRow("control base 2E0") << 0x2E0;
    QTest::newRow("lowest control base 100") << 0x100;
    QTest::newRow("highest control base 3F0") << 0x3F0;
}

void TestCardWriter::tenRegistersInOrder()
{
    QFETCH(int, base);
    CardWriter writer;
    QSignalSpy finished(&writer, &CardWriter::finished);
    // A sequence is accepted here, and writing() stays true until finished is emitted.
    QVERIFY(writer.start(static_cast<std::uint16_t>(base), tenRegisters()));
    QVERIFY(writer.writing());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
    QVERIFY(!writer.writing());
    QCOMPARE(pairsOf(m_card), expectedWrites(base));
    // Reading back registers 1 and 10 checks that the first and last pairs landed under their own
    // indexes, not just in the write log.
    QCOMPARE(int(m_card.reg(1)), 0x20);
    QCOMPARE(int(m_card.reg(10)), 0x81);
}

void TestCardWriter::baseTheCardCannotHaveWritesNothing_data()
{
    QTest::addColumn<int>("base");
    QTest::newRow("308, bits the jumpers cannot set") << 0x308;
    QTest::newRow("2345, beyond the jumpers") << 0x2345;
    QTest::newRow("CF7, whose + 2 is the PC's reset control") << 0xCF7;
    QTest::newRow("FFFF, whose ports would wrap to 0 and 1") << 0xFFFF;
    QTest::newRow("60, the keyboard controller") << 0x60;
    QTest::newRow("0, the DMA controller") << 0x0;
    QTest::newRow("F0, settable bits but below 100") << 0xF0;
}

void TestCardWriter::baseTheCardCannotHaveWritesNothing()
{
    QFETCH(int, base);
    CardWriter writer;
    QSignalSpy finished(&writer, &CardWriter::finished);
    QSignalSpy failed(&writer, &CardWriter::failed);
    // start() accepts even a base the card cannot have, and the refusal comes later as failed.
    QVERIFY(writer.start(static_cast<std::uint16_t>(base), tenRegisters()));
    // Reported from the event loop, as every failure is, never from inside start().
    QCOMPARE(failed.size(), 0);
    QTRY_COMPARE(failed.size(), 1);
    QVERIFY2(failed.first().first().toString().contains(QLatin1String("not a control base address")),
             qPrintable(failed.first().first().toString()));
    // Waiting a little shows that no finished signal follows the failure.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 0);
    QVERIFY(m_card.accesses().isEmpty());
    QVERIFY(!writer.writing());
}

void TestCardWriter::everyByteIsFollowedByTheWait_data()
{
    QTest::addColumn<Clock>("clock");
    QTest::newRow("tick counter moving one per reading") << Clock::OneTickPerReading;
    QTest::newRow("tick counter wrapping during the sequence") << Clock::AcrossTheWrap;
    QTest::newRow("the monotonic clock") << Clock::Monotonic;
}

void TestCardWriter::everyByteIsFollowedByTheWait()
{
    QFETCH(Clock, clock);
    // AcrossTheWrap starts 128 readings below 2^32, so the counter wraps partway through the
    // sequence.
    auto ticks = std::make_shared<std::uint32_t>(clock == Clock::AcrossTheWrap ? 0xFFFFFF80u : 5000u);
    if (clock == Clock::Monotonic)
        TickCounter::setSource({});
    else
        TickCounter::setSource([ticks] { return ++*ticks; });

    CardWriter writer;
    std::uint32_t finishedAt = 0;
    // Recording the tick at finished lets the check cover the wait after the last byte too.
    connect(&writer, &CardWriter::finished, this, [&] { finishedAt = TickCounter::now(); });
    QSignalSpy finished(&writer, &CardWriter::finished);
    QVERIFY(writer.start(0x300, tenRegisters()));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);

    const auto writes = writesOf(m_card);
    QCOMPARE(writes.size(), 20);
    for (qsizetype i = 1; i < writes.size(); ++i) {
        // Unsigned subtraction works modulo 2^32, so a gap across the wrap stays small. For
        // example, 5 - 0xFFFFFFF8 is 13.
        const std::uint32_t gap = writes.at(i).tick - writes.at(i - 1).tick;
        // The gap must be strictly more than kWaitMs; equal is a failure.
        QVERIFY2(gap > CardWriter::kWaitMs, qPrintable(QStringLiteral("byte %1: %2 ms").arg(i).arg(gap)));
    }
    QVERIFY(std::uint32_t(finishedAt - writes.last().tick) > CardWriter::kWaitMs);
    if (clock == Clock::AcrossTheWrap)
        QVERIFY(writes.last().tick < writes.first().tick); // the counter did wrap
}

void TestCardWriter::handlersRunBetweenBytesNotInsideThem()
{
    CardWriter writer;
    struct Seen {
        bool writing;
        int loopLevel;
        qsizetype writes;
    };
    QList<Seen> seen;
    QTimer other; // stands for any event served while the card is written
    connect(&other, &QTimer::timeout, this, [&] {
        seen.append({writer.writing(), QThread::currentThread()->loopLevel(), writesOf(m_card).size()});
    });
    // Stopping the timer at finished means every sample is taken during the sequence, which lets
    // writing be required true.
    connect(&writer, &CardWriter::finished, &other, &QTimer::stop);
    // A handler run from a nested loop inside the writer would report a deeper level than this
    // one.
    const int levelAtStart = QThread::currentThread()->loopLevel();
    other.start(1);
    QVERIFY(writer.start(0x300, tenRegisters()));
    // Creating the spy after start() is enough, since finished never comes from inside start().
    QSignalSpy finished(&writer, &CardWriter::finished);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);

    // At least two samples make sure the checks below are not empty.
    QVERIFY(seen.size() >= 2);
    for (const Seen& s : seen) {
        // Not run from a loop inside the writer, and always with the sequence still going.
        QCOMPARE(s.loopLevel, levelAtStart);
        QVERIFY(s.writing);
        QVERIFY(s.writes >= 1 && s.writes <= 20);
    }
    QCOMPARE(pairsOf(m_card), expectedWrites(0x300));
}

void TestCardWriter::secondStartWhileWritingStartsNothing()
{
    CardWriter writer;
    QSignalSpy finished(&writer, &CardWriter::finished);
    QVERIFY(writer.start(0x300, tenRegisters()));
    // Wait until the sequence is under way, three writes in.
    QTRY_VERIFY_WITH_TIMEOUT(writesOf(m_card).size() >= 3, 5000);
    // Refused while writing, so base 0x200 must not show up in the log below.
    QVERIFY(!writer.start(0x200, tenRegisters()));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
    QCOMPARE(pairsOf(m_card), expectedWrites(0x300));
    // Once done it takes a new sequence.
    m_card.clear();
    QVERIFY(writer.start(0x200, tenRegisters()));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 5000);
    QCOMPARE(pairsOf(m_card), expectedWrites(0x200));
}

void TestCardWriter::writerDestroyedWhilePendingWritesNothingMore()
{
    auto writer = std::make_unique<CardWriter>();
    QVERIFY(writer->start(0x300, tenRegisters()));
    QTRY_VERIFY_WITH_TIMEOUT(writesOf(m_card).size() >= 3, 5000);
    // Destroyed with a wait still pending between bytes.
    writer.reset();
    // Anything logged after this count must come from the second writer.
    const qsizetype writtenBefore = writesOf(m_card).size();

    // A second writer's whole sequence outlasts any wait the first one still had pending.
    CardWriter later;
    QSignalSpy finished(&later, &CardWriter::finished);
    QVERIFY(later.start(0x200, tenRegisters()));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
    const auto writes = writesOf(m_card);
    for (qsizetype i = writtenBefore; i < writes.size(); ++i)
        QVERIFY(writes.at(i).port == 0x201 || writes.at(i).port == 0x202);
    // Exactly twenty, so not one late write came from the first writer.
    QCOMPARE(writes.size() - writtenBefore, 20);
}

void TestCardWriter::failuresEndTheSequence_data()
{
    // An empty openError means the open succeeds. "later" makes the open answer wait for
    // card.pending. reach is the index of the write the card refuses, or -1 for none. written
    // counts that refused write too, so reach 6 gives 7.
    QTest::addColumn<QString>("openError");
    QTest::addColumn<bool>("later");
    QTest::addColumn<int>("reach");
    QTest::addColumn<int>("written");
    QTest::addColumn<QString>("why");
    QTest::newRow("open refused at once")
        << QStringLiteral("this machine gives no access to I/O ports") << false << -1 << 0
        << QStringLiteral("this machine gives no access to I/O ports");
    QTest::newRow("open refused after a prompt")
        << QStringLiteral("the authorization was refused or cancelled") << true << -1 << 0
        << QStringLiteral("the authorization was refused or cancelled");
    QTest::newRow("open granted after a prompt, every byte written")
        << QString() << true << -1 << 20 << QString();
    QTest::newRow("the seventh byte refused")
        << QString() << false << 6 << 7 << QStringLiteral("the port helper refused a request");
    QTest::newRow("the first byte refused")
        << QString() << false << 0 << 1 << QStringLiteral("the port helper refused a request");
}

void TestCardWriter::failuresEndTheSequence()
{
    QFETCH(QString, openError);
    QFETCH(bool, later);
    QFETCH(int, reach);
    QFETCH(int, written);
    QFETCH(QString, why);
    ScriptedCard card;
    card.openError = openError;
    card.openAnswer = later ? ScriptedCard::OpenAnswer::WhenTheTestSays : ScriptedCard::OpenAnswer::AtOnce;
    card.writesThatReach = reach;
    // The text failed must carry once a write is refused.
    card.lostReason = QStringLiteral("the port helper refused a request");
    // This local card replaces m_card, and cleanup removes it again.
    PortIO::setBackend(&card);
    CardWriter writer;
    QSignalSpy finished(&writer, &CardWriter::finished);
    QSignalSpy failed(&writer, &CardWriter::failed);
    QVERIFY(writer.start(0x300, tenRegisters()));
    // Neither answer comes from inside start().
    QCOMPARE(finished.size() + failed.size(), 0);
    // writing() is already true while the open is still unanswered.
    QVERIFY(writer.writing());
    if (later) {
        // The event loop runs for a while, yet no byte may go out before the card is open.
        QTest::qWait(30);
        QCOMPARE(card.writes, 0); // nothing before the card is open, the event loop running
        QVERIFY(card.pending);
        // Delivers the open answer. An empty error grants access.
        card.pending(openError);
    }
    QTRY_COMPARE_WITH_TIMEOUT(finished.size() + failed.size(), 1, 5000);
    QVERIFY(!writer.writing());
    if (why.isEmpty()) {
        QCOMPARE(finished.size(), 1);
    } else {
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), why);
    }
    // Waiting a little shows that nothing is written after the sequence ends.
    QTest::qWait(50);
    QCOMPARE(card.writes, written);
    // The log must be exactly the start of the expected sequence.
    QCOMPARE(pairsOf(card), expectedWrites(0x300).mid(0, written));
}

void TestCardWriter::writerDestroyedWhileOpeningWritesNothing()
{
    ScriptedCard card;
    card.openAnswer = ScriptedCard::OpenAnswer::WhenTheTestSays;
    PortIO::setBackend(&card);
    auto writer = std::make_unique<CardWriter>();
    QVERIFY(writer->start(0x300, tenRegisters()));
    // Destroyed while its open request is still unanswered.
    writer.reset();
    // Access granted only after the writer is gone must lead to no writes.
    card.pending(QString());
    QTest::qWait(30);
    QCOMPARE(card.writes, 0);
}

// An application object is created, so timers and the event loop the writer needs can run.
QTEST_MAIN(TestCardWriter)
#include "test_cardwriter.moc"
