// Port resources: each port's I/O base address and the shared IRQ are written into the card's
// control registers (index at control base + 1, data at + 2) in two stages of COMBasePanel:
// "Configure Port Resources..." shows the address fields, "Use These Resources" has them
// written by the card writer and finishes when it is done, or reports why the card was not
// written and stays in the second stage.

#include "TMainForm.h"

#include "Application.h"
#include "CardWriter.h"
#include "ControlBase.h"
#include "HexText.h"
#include "LinuxPortsForm.h"
#include "MessageService.h"
#include "PortResources.h"
#include "Texts.h"
#include "TRadioPanel.h"
#include "TTwoJumper.h"
#include "TUpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>

namespace {

using Card::kPortCount;

Card::PortKey portKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
        return Card::PortKey::PageUp;
    case Qt::Key_PageDown:
        return Card::PortKey::PageDown;
    case Qt::Key_Up:
        return Card::PortKey::Up;
    case Qt::Key_Down:
        return Card::PortKey::Down;
    default:
        return Card::PortKey::Other;
    }
}

QString text(std::string_view words)
{
    return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
}

MessageRequest panelMessage(QWidget* panel, const QString& caption, const QString& text, MsgButtons buttons,
                            MsgIcon icon)
{
    MessageRequest request;
    request.caption = caption;
    request.text = text;
    request.buttons = buttons;
    request.icon = icon;
    request.owner = panel->window();
    return request;
}

} // namespace

void TMainForm::COMBasePanelEnter()
{
    m_portEdits = {BaseEditA, BaseEditB, BaseEditC, BaseEditD, BaseEditE, BaseEditF, BaseEditG, BaseEditH};
    m_portUpDowns = {BaseUDA, BaseUDB, BaseUDC, BaseUDD, BaseUDE, BaseUDF, BaseUDG, BaseUDH};
    LockRTSChecks = {LockRTSCheckA, LockRTSCheckB, LockRTSCheckC, LockRTSCheckD,
                     LockRTSCheckE, LockRTSCheckF, LockRTSCheckG, LockRTSCheckH};
}

std::uint8_t TMainForm::ReadPortBase(int /*port*/)
{
    // The card's port addresses are never read back.
    return 0xFF;
}

void TMainForm::setStageVisibilityToggled()
{
    const auto children = COMBasePanel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        child->setVisible(child->isHidden());
}

void TMainForm::ConfigButtonClick()
{
    const MsgButton answer =
        messageBox(panelMessage(COMBasePanel, text(Card::kAccessWarningCaption), text(Card::kAccessWarningText),
                                MsgButton::Ok | MsgButton::Cancel, MsgIcon::Question));
    if (answer != MsgButton::Ok)
        return;

    const QString baseText = BaseEdit->text();
    const std::optional<std::uint32_t> base = Card::readHex(baseText.toStdString());
    if (!base) {
        Application::showError(QLatin1Char('"') + baseText + text(Card::kNotHexSuffix));
        return;
    }
    // The typed address is where the writes would go: refused unless the card can be there,
    // since anything else reaches another device (below 0x100 the PC's own).
    if (const std::string refusal = Card::controlBaseRefusal(*base); !refusal.empty()) {
        messageBox(panelMessage(COMBasePanel, QStringLiteral("Invalid Setting"),
                                QStringLiteral("Error: control base address %1 is invalid. ").arg(baseText) +
                                    QString::fromStdString(refusal),
                                MsgButton::Ok, MsgIcon::Warning));
        return;
    }
    ControlBaseAddress = static_cast<std::uint16_t>(*base);

    // The button that had the focus goes with the first stage: the keyboard goes on at port A.
    const bool focusInPanel = COMBasePanel->isAncestorOf(COMBasePanel->window()->focusWidget());
    setStageVisibilityToggled();
    if (focusInPanel)
        BaseEditA->setFocus(Qt::TabFocusReason);

    for (int port = 0; port < kPortCount; ++port)
        m_portUpDowns[static_cast<std::size_t>(port)]->setPosition(8 * ReadPortBase(port + 1));
    for (QLineEdit* edit : m_portEdits)
        edit->setText(QStringLiteral("***"));
    IRQCombo->setCurrentIndex(-1);
    const bool rs422 = RS422JumperA->closed();
    for (QCheckBox* check : LockRTSChecks)
        check->setChecked(rs422);
}

void TMainForm::BaseUDChangingEx(int port, int NewValue)
{
    m_portEdits[static_cast<std::size_t>(port)]->setText(
        QString::fromStdString(Card::portBaseText(NewValue)));
}

void TMainForm::BaseEditKeyDown(int port, const QKeyEvent* Key)
{
    const int change = Card::portBaseStep(portKey(Key->key()));
    if (change == 0)
        return;
    TUpDown* upDown = m_portUpDowns[static_cast<std::size_t>(port)];
    upDown->setPosition(upDown->position() + change);
}

bool TMainForm::CheckPortSetting(const QString& text, const QString& description)
{
    if (Card::isPortSetting(text.toStdString()))
        return true;
    reportInvalidSetting(description.toStdString());
    return false;
}

void TMainForm::reportInvalidSetting(const std::string& description)
{
    messageBox(panelMessage(COMBasePanel, QStringLiteral("Invalid Setting"),
                            QString::fromStdString(Card::invalidSettingText(description)), MsgButton::Ok,
                            MsgIcon::Warning));
}

void TMainForm::UseButtonClick()
{
    // A click while the card is being written must not start a second sequence.
    if (m_writing)
        return;

    std::array<std::string, kPortCount> portTexts;
    for (int port = 0; port < kPortCount; ++port)
        portTexts[static_cast<std::size_t>(port)] =
            m_portEdits[static_cast<std::size_t>(port)]->text().toStdString();
    if (const auto problem = Card::firstProblem(portTexts, IRQCombo->currentIndex() >= 0)) {
        reportInvalidSetting(problem->description);
        // After the report the keyboard goes on at the control it names.
        if (problem->port >= 0)
            m_portEdits[static_cast<std::size_t>(problem->port)]->setFocus(Qt::OtherFocusReason);
        else
            IRQCombo->setFocus(Qt::OtherFocusReason);
        return;
    }
    const MsgButton answer =
        messageBox(panelMessage(COMBasePanel, text(Card::kConfirmationCaption), text(Card::kConfirmationText),
                                MsgButton::Ok | MsgButton::Cancel, MsgIcon::Question));
    if (answer != MsgButton::Ok)
        return;

    // The up-downs, not the edits' texts, hold the addresses.
    std::array<int, kPortCount> portBases{};
    std::array<bool, kPortCount> rs422{};
    for (std::size_t port = 0; port < portBases.size(); ++port) {
        portBases[port] = m_portUpDowns[port]->position();
        rs422[port] = LockRTSChecks[port]->isChecked();
    }
    const auto values = Card::registerValues(portBases, IRQCombo->currentText().toStdString(), rs422);
    const QList<CardWriter::Register> registers(values.cbegin(), values.cend());

    // The rest follows in writingFinished, once the writer is done, or in writingFailed.
    m_writing = true;
    m_writer->start(ControlBaseAddress, registers);
}

void TMainForm::writingFinished()
{
    setStageVisibilityToggled();
    messageBox(panelMessage(COMBasePanel, text(Card::kConfirmationCaption), text(Card::kWrittenText),
                            MsgButton::Ok | MsgButton::Cancel, MsgIcon::Information));
    const bool closing = m_closePending;
    endWriting();
#ifdef Q_OS_LINUX
    // The other half on Linux: the serial driver told where the ports just written are.
    if (!closing) {
        if (!m_linuxPorts)
            m_linuxPorts = new TLinuxPortsForm(this);
        std::array<int, kPortCount> bases{};
        for (std::size_t port = 0; port < bases.size(); ++port)
            bases[port] = m_portUpDowns[port]->position();
        m_linuxPorts->showPlan(bases, IRQCombo->currentText(), ClockCombo->currentIndex() != 0);
    }
#endif
}

void TMainForm::writingFailed(const QString& why)
{
    // No closing Confirmation when the library knows that the writes failed: the user is told so
    // instead. The panel keeps its second stage and every choice, so that the user can try again.
    messageBox(panelMessage(COMBasePanel, text(Card::kNotWrittenCaption),
                            text(Card::kNotWrittenLead) + why + QLatin1Char('.'), MsgButton::Ok, MsgIcon::Stop));
    endWriting();
}

void TMainForm::endWriting()
{
    m_writing = false;
    // A close asked for meanwhile was held back until now.
    if (m_closePending) {
        m_closePending = false;
        close();
    }
}
