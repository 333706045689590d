/*
 * Drives TSetupSupporter's calibration loop across two registered panels, each made of a readout
 * combo box, a button and a widget that polling hides. Each test builds a Calib fixture, sets a
 * channel count, connects a reading handler to getCalibString and starts calibration. It then
 * waits with QTRY for readings or message boxes and checks the calibrating flag, the timer, the
 * button captions, the readout lines and which spy a button click reaches. ScriptedMessageService
 * answers every message box from answers or responder, and the tests inspect the boxes it recorded
 * in shown.
 */
#include "Application.h"
#include "ScriptedMessageService.h"
#include "TSetupSupporter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

// A supporter with two registered calibration panels.
struct Calib {
    // Parent of every panel widget. It is shown in the constructor, so the isVisible checks on the
    // hidden widgets reflect the supporter's doing and not an unshown window.
    QWidget host;
    TSetupSupporter sup;
    QList<QComboBox*> readouts;
    QList<QPushButton*> buttons;
    QList<QWidget*> hidden;
    // Members initialise in declaration order, so sup exists before both spies attach to its
    // signals.
    QSignalSpy startClicks{&sup, &TSetupSupporter::startButtonClick};
    QSignalSpy stopClicks{&sup, &TSetupSupporter::stopButtonClick};

    Calib()
    {
        for (int i = 0; i < 2; ++i) {
            readouts << new QComboBox(&host);
            buttons << new QPushButton(QStringLiteral("Go"), &host);
            // Buttons sit 30 pixels apart and the hidden widgets at x 100, so no widget covers
            // another and a test click lands on the intended button.
            buttons.last()->move(0, 30 * i);
            hidden << new QWidget(&host);
            hidden.last()->setGeometry(100, 30 * i, 10, 10);
            // Each registration pairs a readout, a button and a widget by index; the tests expect
            // the readout to fill with channel lines, the button caption to change and the widget
            // to hide while polling.
            sup.registerCalibPanel(readouts.last(), buttons.last(), hidden.last());
        }
        host.show();
    }

    // Captions in registration order; it indexes two buttons, so it is not called after a panel is
    // removed.
    QStringList captions() const { return {buttons.at(0)->text(), buttons.at(1)->text()}; }

    // The application's reading handler.
    template <class Handler> void onReading(Handler handler)
    {
        // sup is the context object, so the connection ends when sup is destroyed. Handlers write
        // back through non-const references, which only reaches the supporter on a direct,
        // same-thread call.
        QObject::connect(&sup, &TSetupSupporter::getCalibString, &sup, handler);
    }
};

// A reading handler that checks who asks: the supporter, as the layout's handler slot sees it.
class ReadingHandler : public QObject {
    Q_OBJECT
public:
    // Keeps a reference to the fixture, so the fixture must be declared before the handler and
    // outlive it, as in calibrationPollsEveryChannel.
    explicit ReadingHandler(const Calib& c) : m_c(c) {}
    QList<int> polled;
    bool shownAtOnce = true;
    bool fromSupporter = true;

public slots:
    // When channel 2 is polled, readout 1 item 1 must already read "Channel 1\t1 V", which proves
    // each line is written before the next channel is asked for.
    void reading(quint8 channel, bool& itsAllBad, QString& text)
    {
        if (sender() != &m_c.sup)
            fromSupporter = false;
        // The previous channel's line is written before the next channel is polled.
        if (channel > 0 && m_c.readouts.at(1)->itemText(channel - 1) !=
                               QStringLiteral("Channel %1\t%2 V").arg(channel - 1).arg(channel - 1))
            shownAtOnce = false;
        polled << channel;
        // Left untouched, the flag keeps the value the supporter passed in, and the cycle counts
        // as a total A/D failure, as in calibrationAllBadRetryThenCancel.
        itsAllBad = false;
        text = QStringLiteral("%1 V").arg(channel);
    }

private:
    const Calib& m_c;
};

} // namespace

class TestSupporterCalibration : public QObject {
    Q_OBJECT

private slots:
    void calibrationPollsEveryChannel();
    void calibrationAllBadRetryThenCancel();
    void calibrationWithoutChannels();
    void calibrationKeepsButtonsWhenNotToChange();
    void calibrationWithoutReadingHandler();
    void calibrationErrorReportPausesPolling();
    void calibrationResumesAfterAHeldUpCycle();
    void calibrationSkipsDeletedControls();
    void calibrationBeginHandlerRestartsOnlyARunningTimer();
    void calibrationPanelsAreLimited();
};

void TestSupporterCalibration::calibrationPollsEveryChannel()
{
    Calib c;
    ScriptedMessageService boxes;
    // Three channels, so one cycle polls 0, 1, 2 and two cycles give the six readings awaited
    // below.
    c.sup.setChannels(3);
    ReadingHandler handler(c);
    connect(&c.sup, &TSetupSupporter::getCalibString, &handler, &ReadingHandler::reading);
    const QList<int>& polled = handler.polled;
    // What the buttons did before a calibration goes when it starts.
    int ownClicks = 0;
    // Counts the button's own clicked handler, which must stay silent while the supporter routes
    // clicks to stopButtonClick.
    connect(c.buttons.at(0), &QPushButton::clicked, c.buttons.at(0), [&] { ++ownClicks; });

    c.sup.startCalibration();
    QVERIFY(c.sup.calibrating());
    QVERIFY(c.sup.timerActive());
    QCOMPARE(c.captions(), (QStringList{"Stop", "Stop"}));
    QTest::mouseClick(c.buttons.at(0), Qt::LeftButton);
    QCOMPARE(c.stopClicks.size(), 1);
    QCOMPARE(ownClicks, 0);
    // Still visible straight after the start: hiding happens during polling, which the check
    // further down confirms.
    QVERIFY(c.hidden.at(0)->isVisible());

    // QTRY keeps processing events until the timer has run two full cycles or the default timeout
    // passes.
    QTRY_VERIFY(polled.size() >= 6); // two cycles
    QCOMPARE(polled.mid(0, 6), (QList<int>{0, 1, 2, 0, 1, 2}));
    QVERIFY(handler.shownAtOnce);
    QVERIFY(handler.fromSupporter);
    for (QComboBox* readout : c.readouts) {
        QVERIFY(readout->count() >= 3);
        for (int channel = 0; channel < 3; ++channel)
            QCOMPARE(readout->itemText(channel), QStringLiteral("Channel %1\t%1 V").arg(channel));
    }
    QVERIFY(!c.hidden.at(0)->isVisible() && !c.hidden.at(1)->isVisible());
    QVERIFY(boxes.shown.isEmpty());

    c.sup.StopCalibration();
    QVERIFY(!c.sup.calibrating());
    QVERIFY(!c.sup.timerActive());
    QCOMPARE(c.captions(), (QStringList{"Start", "Start"}));
    // After stopping, the same button routes to startButtonClick, and the stop count stays at the
    // single click above.
    QTest::mouseClick(c.buttons.at(1), Qt::LeftButton);
    QCOMPARE(c.startClicks.size(), 1);
    QCOMPARE(c.stopClicks.size(), 1);
}

void TestSupporterCalibration::calibrationAllBadRetryThenCancel()
{
    Calib c;
    ScriptedMessageService boxes;
    c.sup.setChannels(2);
    int calls = 0;
    // The handler never clears itsAllBad, so every cycle of two channels is a total failure.
    c.onReading([&](quint8 channel, bool&, QString& text) {
        ++calls;
        text = QStringLiteral("bad %1").arg(channel);
    });
    QList<bool> pollingDuringBox;
    boxes.responder = [&](const MessageRequest&) {
        pollingDuringBox << (c.sup.calibrating() || c.sup.timerActive());
        // The first box gets Retry and the second Cancel, which counts on shown being appended
        // before the responder runs.
        return boxes.shown.size() == 1 ? MsgButton::Retry : MsgButton::Cancel;
    };

    c.sup.startCalibration();
    QTRY_COMPARE(boxes.shown.size(), 2);
    // Two cycles times two channels: Retry polled once more before Cancel ended it.
    QCOMPARE(calls, 4); // Retry ran a second cycle
    // Both boxes open with calibration stopped and the timer idle, so no reading runs behind a
    // box.
    QCOMPARE(pollingDuringBox, (QList<bool>{false, false}));
    const MessageRequest& box = boxes.shown.at(0);
    QCOMPARE(box.caption, QStringLiteral("Total A/D failure"));
    QCOMPARE(box.text,
             QStringLiteral("Total A/D failure. The card may not be installed, or it may be installed at a "
                            "different base address."));
    QCOMPARE(box.buttons, MsgButtons(MsgButton::Retry | MsgButton::Cancel));
    QCOMPARE(box.icon, MsgIcon::Warning);
    QCOMPARE(box.defaultButton, MsgButton::Cancel);
    QVERIFY(box.topmost);
    QVERIFY(!box.owner);
    // The failing readings are still written to the readouts before the box appears.
    QCOMPARE(c.readouts.at(0)->itemText(1), QStringLiteral("Channel 1\tbad 1"));

    QVERIFY(!c.sup.calibrating());
    QVERIFY(!c.sup.timerActive());
    QCOMPARE(c.captions(), (QStringList{"Start", "Start"}));
    QTest::mouseClick(c.buttons.at(0), Qt::LeftButton);
    QCOMPARE(c.startClicks.size(), 1);
    QCOMPARE(c.stopClicks.size(), 0);
}

void TestSupporterCalibration::calibrationWithoutChannels()
{
    Calib c;
    ScriptedMessageService boxes;
    // Zero channels means no reading is requested; the failure box comes at once, and Cancel ends
    // calibration.
    boxes.answers = {MsgButton::Cancel};
    c.sup.setChannels(0);
    int calls = 0;
    c.onReading([&](quint8, bool& itsAllBad, QString&) {
        ++calls;
        itsAllBad = false;
    });
    c.sup.startCalibration();
    QTRY_COMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown.at(0).caption, QStringLiteral("Total A/D failure"));
    QCOMPARE(calls, 0);
    QVERIFY(!c.sup.calibrating());
}

void TestSupporterCalibration::calibrationKeepsButtonsWhenNotToChange()
{
    Calib c;
    ScriptedMessageService boxes;
    boxes.answers = {MsgButton::Cancel};
    // With button changes turned off, captions stay "Go" and clicks keep reaching the button's own
    // handler instead of the supporter's signals.
    c.sup.setChangeButtons(false);
    int ownClicks = 0;
    connect(c.buttons.at(0), &QPushButton::clicked, c.buttons.at(0), [&] { ++ownClicks; });
    // A handler that leaves itsAllBad as passed, so the cycle fails and the single scripted Cancel
    // ends calibration.
    c.onReading([](quint8, bool&, QString&) {});
    c.sup.startCalibration();
    QCOMPARE(c.captions(), (QStringList{"Go", "Go"}));
    QTRY_COMPARE(boxes.shown.size(), 1);
    QVERIFY(!c.sup.calibrating());
    QCOMPARE(c.captions(), (QStringList{"Go", "Go"}));
    QTest::mouseClick(c.buttons.at(0), Qt::LeftButton);
    QCOMPARE(ownClicks, 1);
    QCOMPARE(c.startClicks.size(), 0);
}

void TestSupporterCalibration::calibrationWithoutReadingHandler()
{
    Calib c;
    ScriptedMessageService boxes;
    // beginCalib is still emitted once before the missing handler is reported, and calibration
    // then ends.
    QSignalSpy begun(&c.sup, &TSetupSupporter::beginCalib);
    c.sup.startCalibration();
    QTRY_COMPARE(boxes.shown.size(), 1);
    const MessageRequest& box = boxes.shown.at(0);
    QCOMPARE(box.caption, QStringLiteral("OnGetCalibString Not Assigned"));
    QCOMPARE(box.text, QStringLiteral("Error: calibration begun, but OnGetCalibString isn't assigned."));
    QCOMPARE(box.buttons, MsgButtons(MsgButton::Ok));
    QCOMPARE(box.icon, MsgIcon::Warning);
    QCOMPARE(box.defaultButton, MsgButton::Ok);
    QVERIFY(box.topmost);
    QCOMPARE(begun.size(), 1);
    QVERIFY(!c.sup.calibrating());
    QVERIFY(!c.sup.timerActive());
    QCOMPARE(c.captions(), (QStringList{"Start", "Start"}));
    QVERIFY(c.hidden.at(0)->isVisible()); // the cycle ended before hiding anything
}

// A handler that fails reports it through the application's error report and returns; no new
// cycle starts while the report is open, and stopping the calibration there ends the cycle.
void TestSupporterCalibration::calibrationErrorReportPausesPolling()
{
    Calib c;
    ScriptedMessageService boxes;
    int calls = 0;
    c.onReading([&](quint8, bool&, QString&) {
        ++calls;
        Application::showError(QStringLiteral("A/D read failed"));
    });
    QList<bool> timerDuringReport;
    QList<int> callsDuringReport;
    boxes.responder = [&](const MessageRequest&) {
        // Runs pending events inside the report so that any due timer tick could fire here; the
        // timer must still be inactive.
        QCoreApplication::processEvents();
        timerDuringReport << c.sup.timerActive();
        callsDuringReport << calls;
        // The third report stops calibration from inside the handler's call chain; after that no
        // reading and no failure box may follow.
        if (boxes.shown.size() == 3)
            c.sup.StopCalibration();
        return MsgButton::Ok;
    };

    c.sup.startCalibration();
    QTRY_COMPARE(boxes.shown.size(), 3);
    QCOMPARE(boxes.shown.at(0).text, QStringLiteral("A/D read failed"));
    QCOMPARE(boxes.shown.at(0).caption, Application::title());
    QCOMPARE(boxes.shown.at(0).icon, MsgIcon::Stop);
    QCOMPARE(timerDuringReport, (QList<bool>{false, false, false}));
    QCOMPARE(callsDuringReport, (QList<int>{1, 2, 3}));
    QVERIFY(!c.sup.calibrating());
    QVERIFY(!c.sup.timerActive());
    QCOMPARE(boxes.shown.size(), 3); // neither more readings nor the failure box
    QCOMPARE(calls, 3);
}

// After a cycle, polling goes on at the next tick although a handler held the cycle up.
void TestSupporterCalibration::calibrationResumesAfterAHeldUpCycle()
{
    Calib c;
    ScriptedMessageService boxes;
    // One channel per cycle, so each call is a full cycle and three calls prove polling resumed
    // twice.
    c.sup.setChannels(1);
    int calls = 0;
    QList<bool> timerDuringReading;
    c.onReading([&](quint8, bool& itsAllBad, QString&) {
        ++calls;
        // Lets events, timer ticks included, through while the reading runs; the timer is expected
        // to stay stopped until the cycle ends.
        QCoreApplication::processEvents(); // a handler that lets events through
        timerDuringReading << c.sup.timerActive();
        itsAllBad = false;
    });
    c.sup.startCalibration();
    QTRY_VERIFY(calls >= 3);
    QVERIFY(c.sup.timerActive());
    c.sup.StopCalibration();
    QCOMPARE(timerDuringReading.mid(0, 3), (QList<bool>{false, false, false}));
    QVERIFY(boxes.shown.isEmpty());
}

void TestSupporterCalibration::calibrationSkipsDeletedControls()
{
    Calib c;
    ScriptedMessageService boxes;
    c.sup.setChannels(2);
    int calls = 0;
    c.onReading([&](quint8 channel, bool& itsAllBad, QString& text) {
        ++calls;
        itsAllBad = false;
        text = QString::number(channel);
    });
    // Deleting the first panel's widgets shifts the lists, so index 0 afterwards is the second
    // panel; the supporter still holds the deleted pointers and must skip them.
    delete c.readouts.takeFirst();
    delete c.buttons.takeFirst();
    delete c.hidden.takeFirst();
    c.sup.startCalibration();
    QTRY_VERIFY(calls >= 2);
    QCOMPARE(c.readouts.at(0)->itemText(1), QStringLiteral("Channel 1\t1"));
    QCOMPARE(c.buttons.at(0)->text(), QStringLiteral("Stop"));
    c.sup.StopCalibration();
    QCOMPARE(c.buttons.at(0)->text(), QStringLiteral("Start"));
    QVERIFY(boxes.shown.isEmpty());
}

void TestSupporterCalibration::calibrationBeginHandlerRestartsOnlyARunningTimer()
{
    Calib c;
    QObject handlers;
    connect(&c.sup, &TSetupSupporter::beginCalib, &handlers, [] {});
    // Connecting beginCalib alone does not start the timer; SetCalibrating(true) does, and a
    // second connection while it runs leaves it running.
    QVERIFY(!c.sup.timerActive());
    c.sup.SetCalibrating(true);
    QVERIFY(c.sup.timerActive());
    connect(&c.sup, &TSetupSupporter::beginCalib, &handlers, [] {});
    QVERIFY(c.sup.timerActive());
    c.sup.SetCalibrating(false);
    QVERIFY(!c.sup.timerActive());
}

void TestSupporterCalibration::calibrationPanelsAreLimited()
{
    TSetupSupporter sup;
    QComboBox readout;
    // 256 registrations of the same readout with null button and widget are accepted; the 257th
    // throws AppError.
    for (int i = 0; i < 256; ++i)
        sup.registerCalibPanel(&readout, nullptr, nullptr);
    QVERIFY_THROWS_EXCEPTION(AppError, sup.registerCalibPanel(&readout, nullptr, nullptr));
}

QTEST_MAIN(TestSupporterCalibration)
#include "test_supportercalibration.moc"
