// The port-option tables without a window: the jumper pattern of every choice, the choice a
// jumper click selects, and the mirror naming rule.

#include "PortOptions.h"

#include <QStringList>
#include <QTest>

using namespace Card;

// Registers ModeJumper with the meta-type system so it can serve as a QTest column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(Card::ModeJumper)

namespace {

// Converts the table's std::string list so it can be compared, item by item, with a QStringList
// column.
QStringList toStringList(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list << QString::fromStdString(text);
    return list;
}

// "32 4x 85 42" fitted as 1, then Auto RTS, then whether the termination list is shown.
QString picture(const ModeRow& row)
{
    // The order here is 32 4x 85 42, unlike the window tests' picture. RS-485 gives "0110 auto=1
    // load=1".
    const auto bit = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    return bit(row.jumper32) + bit(row.jumper4x) + bit(row.jumper85) + bit(row.jumper42) +
           QStringLiteral(" auto=") + bit(row.autoRts) + QStringLiteral(" load=") + bit(row.loadShown);
}

} // namespace

class TestPortOptionTables : public QObject {
    Q_OBJECT

private slots:
    void modes_data();
    void modes();
    void modeClicks_data();
    void modeClicks();
    void loads_data();
    void loads();
    void terminationClicks_data();
    void terminationClicks();
    void clockAndPortDisable();
};

// Any index outside 0..2, here -1 and 3, yields the RS-232 row with no termination list.
void TestPortOptionTables::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QStringList>("loads");
    QTest::newRow("RS-232 fits 32 alone and hides the termination")
        << 0 << "1000 auto=0 load=0" << QStringList{};
    QTest::newRow("RS-485 fits 4x and 85 with Auto RTS")
        << 1 << "0110 auto=1 load=1" << QStringList{"No Termination", "Termination"};
    QTest::newRow("RS-422 fits 4x and 42")
        << 2 << "0101 auto=0 load=1"
        << QStringList{"No Termination", "Terminate Transmit", "Terminate Receive", "Terminate Both"};
    QTest::newRow("no selection is RS-232") << -1 << "1000 auto=0 load=0" << QStringList{};
    QTest::newRow("an index past the list is RS-232") << 3 << "1000 auto=0 load=0" << QStringList{};
}

void TestPortOptionTables::modes()
{
    QFETCH(int, mode);
    QFETCH(QString, picture);
    QFETCH(QStringList, loads);
    // The global qualifier reaches the namespace function, which the local QString named picture
    // hides.
    QCOMPARE(::picture(modeRow(mode)), picture);
    QCOMPARE(toStringList(modeRow(mode).loads), loads);
}

// nowFitted is the jumper's state after the click. Fitting a jumper selects the mode that has it
// fitted. Opening one selects another mode: 32 opened gives RS-485, 4x opened gives RS-232, 85
// opened gives RS-422 and 42 opened gives RS-485.
void TestPortOptionTables::modeClicks_data()
{
    QTest::addColumn<ModeJumper>("jumper");
    QTest::addColumn<bool>("nowFitted");
    QTest::addColumn<int>("mode");
    QTest::newRow("32 fitted selects RS-232") << ModeJumper::Jumper32 << true << int(Mode::RS232);
    QTest::newRow("32 opened selects RS-485") << ModeJumper::Jumper32 << false << int(Mode::RS485);
    QTest::newRow("4x fitted selects RS-485") << ModeJumper::Jumper4x << true << int(Mode::RS485);
    QTest::newRow("4x opened selects RS-232") << ModeJumper::Jumper4x << false << int(Mode::RS232);
    QTest::newRow("85 fitted selects RS-485") << ModeJumper::Jumper85 << true << int(Mode::RS485);
    QTest::newRow("85 opened selects RS-422") << ModeJumper::Jumper85 << false << int(Mode::RS422);
    QTest::newRow("42 fitted selects RS-422") << ModeJumper::Jumper42 << true << int(Mode::RS422);
    QTest::newRow("42 opened selects RS-485") << ModeJumper::Jumper42 << false << int(Mode::RS485);
}

void TestPortOptionTables::modeClicks()
{
    QFETCH(ModeJumper, jumper);
    QFETCH(bool, nowFitted);
    QFETCH(int, mode);
    QCOMPARE(modeAfterClick(jumper, nowFitted), mode);
}

// The index reads as two flags: 0 none, 1 TL only, 2 RL only, 3 both.
void TestPortOptionTables::loads_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("tl");
    QTest::addColumn<bool>("rl");
    QTest::newRow("no termination") << 0 << false << false;
    QTest::newRow("terminate transmit fits TL") << 1 << true << false;
    QTest::newRow("terminate receive fits RL") << 2 << false << true;
    QTest::newRow("terminate both") << 3 << true << true;
}

void TestPortOptionTables::loads()
{
    QFETCH(int, index);
    QFETCH(bool, tl);
    QFETCH(bool, rl);
    QCOMPARE(loadRow(index).tl, tl);
    QCOMPARE(loadRow(index).rl, rl);
}

// mode and index are the state before the click, tlFitted and rlFitted are the glyph states after
// it, and result is the new load index. In RS-485, whose one termination is drawn as TL, an RL
// click toggles it: 0 becomes 1 and 1 becomes 0.
void TestPortOptionTables::terminationClicks_data()
{
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("tlFitted");
    QTest::addColumn<bool>("rlFitted");
    QTest::addColumn<int>("result");
    QTest::newRow("RS-422: TL fitted sets transmit") << "TL" << 2 << 0 << true << false << 1;
    QTest::newRow("RS-422: TL opened keeps receive") << "TL" << 2 << 3 << false << true << 2;
    QTest::newRow("RS-422: RL fitted sets receive") << "RL" << 2 << 1 << true << true << 3;
    QTest::newRow("RS-422: RL opened keeps transmit") << "RL" << 2 << 3 << true << false << 1;
    QTest::newRow("RS-485: TL fitted terminates") << "TL" << 1 << 0 << true << false << 1;
    QTest::newRow("RS-485: RL with TL open terminates") << "RL" << 1 << 0 << false << true << 1;
    QTest::newRow("RS-485: RL with TL fitted ends the termination") << "RL" << 1 << 1 << true << true << 0;
}

void TestPortOptionTables::terminationClicks()
{
    QFETCH(QString, glyph);
    QFETCH(int, mode);
    QFETCH(int, index);
    QFETCH(bool, tlFitted);
    QFETCH(bool, rlFitted);
    QFETCH(int, result);
    // The TL rule takes neither the mode nor RL, and the same call covers both modes in these
    // rows.
    if (glyph == QLatin1String("TL"))
        QCOMPARE(loadAfterTLClick(index, tlFitted), result);
    else
        QCOMPARE(loadAfterRLClick(index, mode, tlFitted, rlFitted), result);
}

// Index 1 is the fitted choice, and twoWayChoice maps the fitted state back to that index.
void TestPortOptionTables::clockAndPortDisable()
{
    QVERIFY(!twoWayJumperFitted(0));
    QVERIFY(twoWayJumperFitted(1));
    QCOMPARE(twoWayChoice(true), 1);
    QCOMPARE(twoWayChoice(false), 0);
}

QTEST_MAIN(TestPortOptionTables)
#include "test_portoptiontables.moc"
