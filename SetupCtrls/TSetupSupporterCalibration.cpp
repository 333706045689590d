// The calibration loop of the setup supporter: registered panels, starting and stopping, and one
// polling cycle per timer tick.

#include "TSetupSupporter.h"

#include "Application.h"
#include "MessageService.h"
#include "TButton.h"
#include "TComboBox.h"

#include <QPointer>
#include <QWidget>
#include <utility>

namespace {
constexpr int kMaxCalibPanels = 256;
} // namespace

void TSetupSupporter::registerCalibPanel(TComboBox* readout, TButton* startStopButton, QWidget* hiddenControl)
{
    if (m_calibPanels.size() >= kMaxCalibPanels)
        throw AppError(
            QStringLiteral("At most %1 calibration panels can be registered").arg(kMaxCalibPanels));
    m_calibPanels.append({readout, startStopButton, hiddenControl});
}

void TSetupSupporter::startCalibration()
{
    for (const CalibPanel& panel : std::as_const(m_calibPanels)) {
        if (TComboBox* readout = panel.readout) {
            for (int channel = readout->count(); channel < m_channels; ++channel)
                readout->addItem(QStringLiteral("Channel %1\t").arg(channel));
        }
        if (TButton* button = panel.startStopButton; button && m_changeButtons) {
            button->OnClick = OnStopButtonClick;
            button->setCaption(QStringLiteral("Stop"));
        }
    }
    SetCalibrating(true);
}

void TSetupSupporter::StopCalibration()
{
    if (m_changeButtons) {
        for (const CalibPanel& panel : std::as_const(m_calibPanels)) {
            if (TButton* button = panel.startStopButton) {
                button->OnClick = OnStartButtonClick;
                button->setCaption(QStringLiteral("Start"));
            }
        }
    }
    SetCalibrating(false);
}

void TSetupSupporter::SetCalibrating(bool value)
{
    if (value == m_calibrating)
        return;
    m_calibrating = value;
    UpdateTimer();
}

void TSetupSupporter::ShowChannel(quint8 channel, const QString& text)
{
    const QString line = QStringLiteral("Channel ") + QString::number(channel) + u'\t' + text;
    for (const CalibPanel& panel : std::as_const(m_calibPanels)) {
        TComboBox* readout = panel.readout;
        if (!readout)
            continue;
        while (readout->count() <= channel)
            readout->addItem(QString());
        readout->setItemText(channel, line);
    }
}

void TSetupSupporter::pollCycle()
{
    const QPointer<TSetupSupporter> self(this);
    if (m_onBeginCalib)
        m_onBeginCalib(this);

    MessageRequest box;
    box.icon = MsgIcon::Warning;
    box.topmost = true;

    if (!OnGetCalibString) {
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

    for (const CalibPanel& panel : std::as_const(m_calibPanels)) {
        if (QWidget* hidden = panel.hiddenControl)
            hidden->hide();
    }

    bool itsAllBad = true;
    for (int channel = 0; channel < m_channels; ++channel) {
        const QString text = OnGetCalibString(this, static_cast<quint8>(channel), itsAllBad);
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
        if (answer == MsgButton::Retry)
            SetCalibrating(true);
        else
            StopCalibration();
    }
}
