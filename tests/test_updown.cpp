// The up-down: arrows and code propose a position, the changing signal sees the proposal first
// and may veto it, and the position stays within [Min, Max].

#include "TUpDown.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// One logged changing signal: the value offered, the position read inside the handler, and the
// direction.
struct Call {
    int proposed;
    int positionBefore;
    TUpDown::TUpDownDirection direction;
};

} // namespace

class TestUpDown : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaults();
    void arrowClicksStep();
    void proposalsAreClamped_data();
    void proposalsAreClamped();
    void handlerSeesProposalBeforeTheChange();
    void vetoKeepsThePosition();
    void wrapRunsAround();

private:
    void clickArrow(bool up);
    void record();

    std::unique_ptr<TUpDown> m_upDown;
    QList<Call> m_calls;
};

void TestUpDown::init()
{
    // Qt Test runs init before every test function and cleanup after it, so each test starts with
    // a new widget and an empty log. The fixed 15 by 25 size makes clickArrow's points
    // predictable.
    m_upDown = std::make_unique<TUpDown>();
    m_upDown->resize(15, 25);
    m_calls.clear();
}

void TestUpDown::cleanup()
{
    m_upDown.reset();
}

void TestUpDown::record()
{
    // Connecting only here means setters called before record are not logged. position() read
    // inside the handler is the value before the proposal is applied.
    connect(m_upDown.get(), &TUpDown::changing, this,
            [this](int value, TUpDown::TUpDownDirection direction, bool& allow) {
                // On failure QVERIFY returns from the lambda, so that call is also left out of the
                // log.
                QVERIFY(allow);
                m_calls.append({value, m_upDown->position(), direction});
            });
}

void TestUpDown::clickArrow(bool up)
{
    // The point is centred horizontally and 3 pixels from the top edge for up or from the bottom
    // edge for down; at 15 by 25 that is (7, 3) or (7, 22).
    const QPoint point(m_upDown->width() / 2, up ? 3 : m_upDown->height() - 3);
    QTest::mouseClick(m_upDown.get(), Qt::LeftButton, {}, point);
}

void TestUpDown::defaults()
{
    QCOMPARE(m_upDown->property("Min").toInt(), 0);
    QCOMPARE(m_upDown->property("Max").toInt(), 100);
    QCOMPARE(m_upDown->property("Increment").toInt(), 1);
    QCOMPARE(m_upDown->property("Position").toInt(), 0);
    QCOMPARE(m_upDown->property("Thousands").toBool(), true);
    QCOMPARE(m_upDown->property("Wrap").toBool(), false);
}

void TestUpDown::arrowClicksStep()
{
    // Max is raised first, because setting Min to 256 first would put it above the default Max of
    // 100.
    m_upDown->setMax(1016);
    m_upDown->setMin(256);
    m_upDown->setIncrement(8);
    m_upDown->setPosition(512);
    record();
    // With increment 8 from 512, up gives 520, then two downs give 512 and 504, with one logged
    // call per click.
    clickArrow(true);
    QCOMPARE(m_upDown->position(), 520);
    clickArrow(false);
    clickArrow(false);
    QCOMPARE(m_upDown->position(), 504);
    QCOMPARE(m_calls.size(), 3);
    QCOMPARE(m_calls.at(0).direction, TUpDown::TUpDownDirection::updUp);
    QCOMPARE(m_calls.at(1).direction, TUpDown::TUpDownDirection::updDown);
}

void TestUpDown::proposalsAreClamped_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("action"); // "up", "down" or a position set from code
    QTest::addColumn<int>("proposed");   // -1: no event
    QTest::addColumn<int>("expected");

    QTest::newRow("up inside the range") << 512 << "up" << 520 << 520;
    QTest::newRow("up at Max still asks, stays at Max") << 1016 << "up" << 1024 << 1016;
    // 1012 is off the grid of 8 from 256; 1012 + 8 = 1020 is offered, then clamped to 1016.
    QTest::newRow("up one below Max clamps") << 1012 << "up" << 1020 << 1016;
    QTest::newRow("down at Min still asks, stays at Min") << 256 << "down" << 248 << 256;
    QTest::newRow("set above Max clamps to Max") << 256 << "2040" << 2040 << 1016;
    QTest::newRow("set below Min clamps to Min") << 512 << "0" << 0 << 256;
    // Parsed with base 0, "0x300" becomes 768, which is inside [256, 1016].
    QTest::newRow("set inside the range") << 256 << "0x300" << 0x300 << 0x300;
    QTest::newRow("set to the same value asks nothing") << 512 << "512" << -1 << 512;
    QTest::newRow("set to Max at Max asks nothing") << 1016 << "1016" << -1 << 1016;
}

void TestUpDown::proposalsAreClamped()
{
    QFETCH(int, start);
    QFETCH(QString, action);
    QFETCH(int, proposed);
    QFETCH(int, expected);
    m_upDown->setMax(1016);
    m_upDown->setMin(256);
    m_upDown->setIncrement(8);
    m_upDown->setPosition(start);
    QCOMPARE(m_upDown->position(), start);
    record();
    // Non-arrow rows go through the property system, and toInt with base 0 also accepts the
    // hexadecimal row.
    if (action == QLatin1String("up") || action == QLatin1String("down"))
        clickArrow(action == QLatin1String("up"));
    else
        m_upDown->setProperty("Position", action.toInt(nullptr, 0));
    QCOMPARE(m_upDown->position(), expected);
    if (proposed < 0) {
        QVERIFY(m_calls.isEmpty());
    } else {
        QCOMPARE(m_calls.size(), 1);
        QCOMPARE(m_calls.at(0).proposed, proposed);
    }
}

void TestUpDown::handlerSeesProposalBeforeTheChange()
{
    m_upDown->setMax(1016);
    m_upDown->setMin(256);
    m_upDown->setIncrement(8);
    m_upDown->setPosition(256);
    record();
    // A proposal from code arrives unclamped, with direction updNone, while the position is still
    // 256; only afterwards is it clamped to 1016.
    m_upDown->setPosition(2040);
    QCOMPARE(m_calls.size(), 1);
    QCOMPARE(m_calls.at(0).positionBefore, 256);
    QCOMPARE(m_calls.at(0).proposed, 2040);
    QCOMPARE(m_calls.at(0).direction, TUpDown::TUpDownDirection::updNone);
    QCOMPARE(m_upDown->position(), 1016);
}

void TestUpDown::vetoKeepsThePosition()
{
    // The defaults give a range of 0 to 100 and increment 1, and the start is set before the
    // vetoing handler is connected. The lambda holds calls by reference, and the connection lives
    // until cleanup destroys the widget.
    m_upDown->setPosition(50);
    int calls = 0;
    connect(m_upDown.get(), &TUpDown::changing, this, [&](int, TUpDown::TUpDownDirection, bool& allow) {
        ++calls;
        allow = false;
    });
    // Both the arrow's proposal of 51 and the code's 70 are refused, so there are two calls and
    // the position stays at 50.
    clickArrow(true);
    m_upDown->setPosition(70);
    QCOMPARE(calls, 2);
    QCOMPARE(m_upDown->position(), 50);
}

void TestUpDown::wrapRunsAround()
{
    m_upDown->setMax(10);
    m_upDown->setWrap(true);
    // Min stays at its default of 0: up from 10 wraps to 0, and down from 0 wraps back to 10.
    m_upDown->setPosition(10);
    clickArrow(true);
    QCOMPARE(m_upDown->position(), 0);
    clickArrow(false);
    QCOMPARE(m_upDown->position(), 10);
}

QTEST_MAIN(TestUpDown)
#include "test_updown.moc"
