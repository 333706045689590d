// The calibration loop of the setup supporter: registered panels, starting and stopping, and one
// polling cycle per timer tick.

#include "TSetupSupporter.h"

#include "Application.h"
#include "MessageService.h"

#include <QComboBox>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <utility>

namespace {
// Registration throws AppError once 256 panels are held, so the list never grows past that count.
constexpr int kMaxCalibPanels = 256;
} // namespace

// The same widgets can be registered twice and are then written twice per cycle; entries whose
// widgets were destroyed stay in the list and are skipped at each use.
void TSetupSupporter::registerCalibPanel(QComboBox* readout, QPushButton* startStopButton,
                                         QWidget* hiddenControl)
{
    if (FCalibPanels.size() >= kMaxCalibPanels)
        throw AppError(
            QStringLiteral("At most %1 calibration panels can be registered").arg(kMaxCalibPanels));
    FCalibPanels.append({readout, startStopButton, hiddenControl});
}

void TSetupSupporter::startCalibration()
{
    for (const TCalibPanel& panel : std::as_const(FCalibPanels)) {
        // Only missing rows are added and existing rows keep their text: with 3 rows and 8
        // channels, rows "Channel 3\t" to "Channel 7\t" are appended.
        if (QComboBox* readout = panel.Readout) {
            for (int channel = readout->count(); channel < m_channels; ++channel)
                readout->addItem(QStringLiteral("Channel %1\t").arg(channel));
        }
        // With ChangeButtons off, the buttons keep their caption and whatever their click did
        // before.
        if (QPushButton* button = panel.StartStopButton; button && m_changeButtons)
            rewireButton(button, &TSetupSupporter::stopButtonClick, QStringLiteral("Stop"));
    }
    // The cycles themselves run from the timer that UpdateTimer restarts here, not from this call.
    SetCalibrating(true);
}

// The button's click now does only what `clickSignal` stands for: whatever it did before goes.
void TSetupSupporter::rewireButton(QPushButton* button, void (TSetupSupporter::*clickSignal)(),
                                   const QString& caption)
{
    // This drops every connection to clicked, including the form's own handlers, so a click only
    // re-emits the given signal.
    disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
    connect(button, &QAbstractButton::clicked, this, clickSignal);
    button->setText(caption);
}

void TSetupSupporter::StopCalibration()
{
    // With ChangeButtons off, stopping leaves the buttons as they are, for example still captioned
    // "Stop".
    if (m_changeButtons) {
        for (const TCalibPanel& panel : std::as_const(FCalibPanels)) {
            if (QPushButton* button = panel.StartStopButton)
                rewireButton(button, &TSetupSupporter::startButtonClick, QStringLiteral("Start"));
        }
    }
    SetCalibrating(false);
}

void TSetupSupporter::SetCalibrating(bool value)
{
    // UpdateTimer runs only on a real change, so a repeated start or stop leaves the timer alone.
    if (value == FCalibrating)
        return;
    FCalibrating = value;
    UpdateTimer();
}

void TSetupSupporter::ShowChannel(quint8 channel, const QString& text)
{
    const QString line = QStringLiteral("Channel ") + QString::number(channel) + u'\t' + text;
    for (const TCalibPanel& panel : std::as_const(FCalibPanels)) {
        QComboBox* readout = panel.Readout;
        if (!readout)
            continue;
        // Missing rows are padded with empty items so the channel's index exists: with 2 rows and
        // channel 5, four items are added, then row 5 is set.
        while (readout->count() <= channel)
            readout->addItem(QString());
        readout->setItemText(channel, line);
    }
}

void TSetupSupporter::pollCycle()
{
    // Handlers and the modal message box may delete the supporter, so no member is touched once
    // the guard reads null.
    const QPointer<TSetupSupporter> self(this);
    // The timer rests while handlers and the message box run, so no tick can start a second cycle
    // inside this one.
    m_inCycle = true;
    m_timer.stop();
    runCycle();
    if (!self)
        return;
    m_inCycle = false;
    UpdateTimer();
}

// One cycle. It ends early when a handler stopped the calibration (or destroyed the supporter).
void TSetupSupporter::runCycle()
{
    const QPointer<TSetupSupporter> self(this);
    // It is checked after each emit, because any handler may stop the calibration or delete the
    // supporter.
    const auto goOn = [&] { return self && FCalibrating; };
    emit beginCalib();
    if (!goOn())
        return;

    MessageRequest box;
    box.icon = MsgIcon::Warning;
    box.topmost = true;

    // This is checked after beginCalib, so a beginCalib handler can still connect getCalibString
    // in time.
    if (!isSignalConnected(QMetaMethod::fromSignal(&TSetupSupporter::getCalibString))) {
        SetCalibrating(false);
        box.caption = QStringLiteral("OnGetCalibString Not Assigned");
        box.text = QStringLiteral("Error: calibration begun, but OnGetCalibString isn't assigned.");
        box.buttons = MsgButton::Ok;
        box.defaultButton = MsgButton::Ok;
        messageBox(box);
        if (self)
            StopCalibration();
        return;
    }

    for (const TCalibPanel& panel : std::as_const(FCalibPanels)) {
        if (QWidget* hidden = panel.HiddenControl)
            hidden->hide();
    }

    // One flag is shared by all channels: a single usable reading clears it for the whole cycle.
    // With zero channels it stays true and the failure box shows.
    bool itsAllBad = true;
    for (int channel = 0; channel < m_channels; ++channel) {
        QString text;
        emit getCalibString(static_cast<quint8>(channel), itsAllBad, text);
        if (!goOn())
            return;
        ShowChannel(static_cast<quint8>(channel), text);
    }

    if (itsAllBad) {
        SetCalibrating(false);
        box.caption = QStringLiteral("Total A/D failure");
        box.text =
            QStringLiteral("Total A/D failure. The card may not be installed, or it may be installed at a "
                           "different base address.");
        box.buttons = MsgButton::Retry | MsgButton::Cancel;
        box.defaultButton = MsgButton::Cancel;
        const MsgButton answer = messageBox(box);
        if (!self)
            return;
        // Retry keeps the buttons on "Stop" and lets the next tick poll again; Cancel rewires them
        // to "Start".
        if (answer == MsgButton::Retry)
            SetCalibrating(true);
        else
            StopCalibration();
    }
}
