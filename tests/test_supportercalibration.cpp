#include "Application.h"
#include "MessageService.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TSetupSupporter.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace {

// A supporter with two registered calibration panels.
struct Calib {
    QWidget host;
    TSetupSupporter sup;
    QList<TComboBox*> readouts;
    QList<TButton*> buttons;
    QList<QWidget*> hidden;
    int startClicks = 0;
    int stopClicks = 0;

    Calib()
    {
        for (int i = 0; i < 2; ++i) {
            readouts << new TComboBox(&host);
            buttons << new TButton(&host);
            buttons.last()->setCaption(QStringLiteral("Go"));
            hidden << new QWidget(&host);
            sup.registerCalibPanel(readouts.last(), buttons.last(), hidden.last());
        }
        sup.OnStartButtonClick = [this](QObject*) { ++startClicks; };
        sup.OnStopButtonClick = [this](QObject*) { ++stopClicks; };
        host.show();
    }

    QStringList captions() const { return {buttons.at(0)->caption(), buttons.at(1)->caption()}; }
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
    void calibrationSkipsDeletedControls();
    void calibrationBeginHandlerRestartsOnlyARunningTimer();
    void calibrationPanelsAreLimited();
};

void TestSupporterCalibration::calibrationPollsEveryChannel()
{
    Calib c;
    ScriptedMessageService boxes;
    c.sup.setChannels(3);
    QList<int> polled;
    bool shownAtOnce = true;
    c.sup.OnGetCalibString = [&](QObject* sender, quint8 channel, bool& itsAllBad) {
        if (sender != &c.sup)
            return QStringLiteral("wrong sender");
        // The previous channel's line is written before the next channel is polled.
        if (channel > 0 && c.readouts.at(1)->itemText(channel - 1) !=
                               QStringLiteral("Channel %1\t%2 V").arg(channel - 1).arg(channel - 1))
            shownAtOnce = false;
        polled << channel;
        itsAllBad = false;
        return QStringLiteral("%1 V").arg(channel);
    };

    c.sup.startCalibration();
    QVERIFY(c.sup.calibrating());
    QVERIFY(c.sup.timerActive());
    QCOMPARE(c.captions(), (QStringList{"Stop", "Stop"}));
    QTest::mouseClick(c.buttons.at(0), Qt::LeftButton);
    QCOMPARE(c.stopClicks, 1);
    QVERIFY(c.hidden.at(0)->isVisible());

    QTRY_VERIFY(polled.size() >= 6); // two cycles
    QCOMPARE(polled.mid(0, 6), (QList<int>{0, 1, 2, 0, 1, 2}));
    QVERIFY(shownAtOnce);
    for (TComboBox* readout : c.readouts) {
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
    QTest::mouseClick(c.buttons.at(1), Qt::LeftButton);
    QCOMPARE(c.startClicks, 1);
}

void TestSupporterCalibration::calibrationAllBadRetryThenCancel()
{
    Calib c;
    ScriptedMessageService boxes;
    c.sup.setChannels(2);
    int calls = 0;
    c.sup.OnGetCalibString = [&](QObject*, quint8 channel, bool&) {
        ++calls;
        return QStringLiteral("bad %1").arg(channel);
    };
    QList<bool> pollingDuringBox;
    boxes.responder = [&](const MessageRequest&) {
        pollingDuringBox << (c.sup.calibrating() || c.sup.timerActive());
        return boxes.shown.size() == 1 ? MsgButton::Retry : MsgButton::Cancel;
    };

    c.sup.startCalibration();
    QTRY_COMPARE(boxes.shown.size(), 2);
    QCOMPARE(calls, 4); // Retry ran a second cycle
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
    QCOMPARE(c.readouts.at(0)->itemText(1), QStringLiteral("Channel 1\tbad 1"));

    QVERIFY(!c.sup.calibrating());
    QVERIFY(!c.sup.timerActive());
    QCOMPARE(c.captions(), (QStringList{"Start", "Start"}));
    QTest::mouseClick(c.buttons.at(0), Qt::LeftButton);
    QCOMPARE(c.startClicks, 1);
    QCOMPARE(c.stopClicks, 0);
}

void TestSupporterCalibration::calibrationWithoutChannels()
{
    Calib c;
    ScriptedMessageService boxes;
    boxes.answers = {MsgButton::Cancel};
    c.sup.setChannels(0);
    int calls = 0;
    c.sup.OnGetCalibString = [&](QObject*, quint8, bool& itsAllBad) {
        ++calls;
        itsAllBad = false;
        return QString();
    };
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
    c.sup.setChangeButtons(false);
    int ownClicks = 0;
    c.buttons.at(0)->OnClick = [&](QObject*) { ++ownClicks; };
    c.sup.OnGetCalibString = [](QObject*, quint8, bool&) { return QString(); };
    c.sup.startCalibration();
    QCOMPARE(c.captions(), (QStringList{"Go", "Go"}));
    QTRY_COMPARE(boxes.shown.size(), 1);
    QVERIFY(!c.sup.calibrating());
    QCOMPARE(c.captions(), (QStringList{"Go", "Go"}));
    QTest::mouseClick(c.buttons.at(0), Qt::LeftButton);
    QCOMPARE(ownClicks, 1);
    QCOMPARE(c.startClicks, 0);
}

void TestSupporterCalibration::calibrationWithoutReadingHandler()
{
    Calib c;
    ScriptedMessageService boxes;
    int begun = 0;
    c.sup.setOnBeginCalib([&](QObject* sender) { begun += sender == &c.sup ? 1 : 100; });
    c.sup.startCalibration();
    QTRY_COMPARE(boxes.shown.size(), 1);
    const MessageRequest& box = boxes.shown.at(0);
    QCOMPARE(box.caption, QStringLiteral("OnGetCalibString Not Assigned"));
    QCOMPARE(box.text, QStringLiteral("Error: calibration begun, but OnGetCalibString isn't assigned."));
    QCOMPARE(box.buttons, MsgButtons(MsgButton::Ok));
    QCOMPARE(box.icon, MsgIcon::Warning);
    QCOMPARE(box.defaultButton, MsgButton::Ok);
    QVERIFY(box.topmost);
    QCOMPARE(begun, 1);
    QVERIFY(!c.sup.calibrating());
    QVERIFY(!c.sup.timerActive());
    QCOMPARE(c.captions(), (QStringList{"Start", "Start"}));
    QVERIFY(c.hidden.at(0)->isVisible()); // the cycle ended before hiding anything
}

void TestSupporterCalibration::calibrationErrorReportPausesPolling()
{
    Calib c;
    ScriptedMessageService boxes;
    int calls = 0;
    c.sup.OnGetCalibString = [&](QObject*, quint8, bool&) -> QString {
        ++calls;
        throw AppError(QStringLiteral("A/D read failed"));
    };
    QList<bool> timerDuringReport;
    QList<int> callsDuringReport;
    boxes.responder = [&](const MessageRequest&) {
        QCoreApplication::processEvents();
        timerDuringReport << c.sup.timerActive();
        callsDuringReport << calls;
        if (boxes.shown.size() == 3)
            c.sup.StopCalibration();
        return MsgButton::Ok;
    };

    c.sup.startCalibration();
    QTRY_COMPARE(boxes.shown.size(), 3); // polling resumed after each report
    QCOMPARE(boxes.shown.at(0).text, QStringLiteral("A/D read failed"));
    QCOMPARE(boxes.shown.at(0).caption, Application::title());
    QCOMPARE(boxes.shown.at(0).icon, MsgIcon::Stop);
    QCOMPARE(timerDuringReport, (QList<bool>{false, false, false}));
    QCOMPARE(callsDuringReport, (QList<int>{1, 2, 3}));
    QVERIFY(!c.sup.calibrating());
    QVERIFY(!c.sup.timerActive());
}

void TestSupporterCalibration::calibrationSkipsDeletedControls()
{
    Calib c;
    ScriptedMessageService boxes;
    c.sup.setChannels(2);
    int calls = 0;
    c.sup.OnGetCalibString = [&](QObject*, quint8 channel, bool& itsAllBad) {
        ++calls;
        itsAllBad = false;
        return QString::number(channel);
    };
    delete c.readouts.takeFirst();
    delete c.buttons.takeFirst();
    delete c.hidden.takeFirst();
    c.sup.startCalibration();
    QTRY_VERIFY(calls >= 2);
    QCOMPARE(c.readouts.at(0)->itemText(1), QStringLiteral("Channel 1\t1"));
    QCOMPARE(c.buttons.at(0)->caption(), QStringLiteral("Stop"));
    c.sup.StopCalibration();
    QCOMPARE(c.buttons.at(0)->caption(), QStringLiteral("Start"));
    QVERIFY(boxes.shown.isEmpty());
}

void TestSupporterCalibration::calibrationBeginHandlerRestartsOnlyARunningTimer()
{
    Calib c;
    c.sup.setOnBeginCalib([](QObject*) {});
    QVERIFY(!c.sup.timerActive());
    c.sup.SetCalibrating(true);
    QVERIFY(c.sup.timerActive());
    c.sup.setOnBeginCalib([](QObject*) {});
    QVERIFY(c.sup.timerActive());
    c.sup.SetCalibrating(false);
    QVERIFY(!c.sup.timerActive());
}

void TestSupporterCalibration::calibrationPanelsAreLimited()
{
    TSetupSupporter sup;
    TComboBox readout;
    for (int i = 0; i < 256; ++i)
        sup.registerCalibPanel(&readout, nullptr, nullptr);
    QVERIFY_THROWS_EXCEPTION(AppError, sup.registerCalibPanel(&readout, nullptr, nullptr));
}

QTEST_MAIN(TestSupporterCalibration)
#include "test_supportercalibration.moc"
