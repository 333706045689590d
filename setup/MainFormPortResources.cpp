// Port resources: each port's I/O base address and the shared IRQ are written into the card's
// control registers (index at control base + 1, data at + 2) in two stages of COMBasePanel:
// "Configure Port Resources..." shows the address fields, "Use These Resources" writes them.

#include "HexText.h"
#include "TMainForm.h"

#include "Application.h"
#include "Controls.h"
#include "MessageService.h"
#include "PortIO.h"
#include "TRadioPanel.h"
#include "TTwoJumper.h"
#include "TickCounter.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kPortCount = 8;
constexpr int kLowestPortBase = 0x100;
constexpr int kHighestPortBase = 0x3F8;
constexpr std::uint32_t kPortBaseMask = 0x3F8;
constexpr std::uint8_t kIrqRegister = 9;
constexpr std::uint8_t kLockRtsRegister = 10;
constexpr std::uint32_t kWaitMs = 10;

// Virtual key codes.
constexpr std::uint16_t kVkPageUp = 0x21;
constexpr std::uint16_t kVkPageDown = 0x22;
constexpr std::uint16_t kVkUp = 0x26;
constexpr std::uint16_t kVkDown = 0x28;

// Marks the write sequence as running for as long as it lasts, whatever ends it.
class WritingScope {
public:
    explicit WritingScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~WritingScope() { m_flag = false; }
    WritingScope(const WritingScope&) = delete;
    WritingScope& operator=(const WritingScope&) = delete;

private:
    bool& m_flag;
};

QChar portLetter(int port)
{
    return QChar(u'A' + port);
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

void TMainForm::COMBasePanelEnter(QObject* /*Sender*/)
{
    m_portEdits = {BaseEditA, BaseEditB, BaseEditC, BaseEditD, BaseEditE, BaseEditF, BaseEditG, BaseEditH};
    m_portUpDowns = {BaseUDA, BaseUDB, BaseUDC, BaseUDD, BaseUDE, BaseUDF, BaseUDG, BaseUDH};
    LockRTSChecks = {LockRTSCheckA, LockRTSCheckB, LockRTSCheckC, LockRTSCheckD,
                     LockRTSCheckE, LockRTSCheckF, LockRTSCheckG, LockRTSCheckH};
}

int TMainForm::portOfEdit(const QObject* edit) const
{
    const auto it = std::find(m_portEdits.begin(), m_portEdits.end(), edit);
    return it == m_portEdits.end() ? -1 : static_cast<int>(it - m_portEdits.begin());
}

int TMainForm::portOfUpDown(const QObject* upDown) const
{
    const auto it = std::find(m_portUpDowns.begin(), m_portUpDowns.end(), upDown);
    return it == m_portUpDowns.end() ? -1 : static_cast<int>(it - m_portUpDowns.begin());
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

void TMainForm::ConfigButtonClick(QObject* /*Sender*/)
{
    const MsgButton answer = messageBox(panelMessage(
        COMBasePanel, QStringLiteral("Access Warning"),
        QStringLiteral(
            "The setup program will now try to access the card. Only continue if the base address has "
            "been set correctly(Settings | Base Address) and the card is installed."),
        MsgButton::Ok | MsgButton::Cancel, MsgIcon::Question));
    if (answer != MsgButton::Ok)
        return;

    const QString baseText = BaseEdit->text();
    std::uint32_t base = 0;
    if (!HexText::readHex(baseText, &base))
        throw AppError(QLatin1Char('"') + baseText + QStringLiteral("\" is not a valid hexadecimal value."));
    ControlBaseAddress = static_cast<std::uint16_t>(base & 0xFFFF);

    setStageVisibilityToggled();

    for (int port = 0; port < kPortCount; ++port)
        m_portUpDowns[static_cast<std::size_t>(port)]->setPosition(8 * ReadPortBase(port + 1));
    for (TEdit* edit : m_portEdits)
        edit->setEditText(QStringLiteral("***"));
    IRQCombo->setItemIndex(-1);
    const bool rs422 = RS422JumperA->closed();
    for (TCheckBox* check : LockRTSChecks)
        check->setCheckedState(rs422);
}

void TMainForm::BaseUDChangingEx(QObject* Sender, bool& /*AllowChange*/, std::int16_t NewValue,
                                 TUpDownDirection /*Direction*/)
{
    const int port = portOfUpDown(Sender);
    if (port < 0)
        return;
    const int address = std::clamp<int>(NewValue, kLowestPortBase, kHighestPortBase);
    m_portEdits[static_cast<std::size_t>(port)]->setEditText(
        QStringLiteral("%1").arg(address, 3, 16, QLatin1Char('0')).toUpper());
}

void TMainForm::BaseEditKeyDown(QObject* Sender, std::uint16_t& Key, Qt::KeyboardModifiers /*Shift*/)
{
    const int port = portOfEdit(Sender);
    if (port < 0)
        return;
    int change = 0;
    switch (Key) {
    case kVkPageUp:
        change = 64;
        break;
    case kVkPageDown:
        change = -64;
        break;
    case kVkUp:
        change = 8;
        break;
    case kVkDown:
        change = -8;
        break;
    default:
        return;
    }
    TUpDown* upDown = m_portUpDowns[static_cast<std::size_t>(port)];
    upDown->setPosition(upDown->position() + change);
}

bool TMainForm::CheckPortSetting(const QString& text, const QString& description)
{
    std::uint32_t value = 0;
    if (HexText::readHex(text, &value) && (value & ~kPortBaseMask) == 0)
        return true;
    messageBox(panelMessage(COMBasePanel, QStringLiteral("Invalid Setting"),
                            QStringLiteral("Error: ") + description + QStringLiteral(" is invalid."),
                            MsgButton::Ok, MsgIcon::Warning));
    return false;
}

void TMainForm::UseButtonClick(QObject* /*Sender*/)
{
    // A click served while the card is being written must not start a second sequence.
    if (m_writing)
        return;

    for (int port = 0; port < kPortCount; ++port) {
        if (!CheckPortSetting(m_portEdits[static_cast<std::size_t>(port)]->text(),
                              QStringLiteral("base address for port ") + portLetter(port)))
            return;
    }
    if (IRQCombo->itemIndex() < 0) {
        CheckPortSetting(QString(), QStringLiteral("IRQ for all ports"));
        return;
    }
    const MsgButton answer = messageBox(panelMessage(
        COMBasePanel, QStringLiteral("Confirmation"),
        QStringLiteral(
            "The setup program will now write the port resources. If they conflict with another device "
            "in your system, neither may function once the DF jumper is removed. Are you sure you want "
            "to use these resources?"),
        MsgButton::Ok | MsgButton::Cancel, MsgIcon::Question));
    if (answer != MsgButton::Ok)
        return;

    std::array<std::uint8_t, 10> values{};
    for (int port = 0; port < kPortCount; ++port)
        values[static_cast<std::size_t>(port)] =
            static_cast<std::uint8_t>(m_portUpDowns[static_cast<std::size_t>(port)]->position() / 8);
    std::uint32_t irq = 0;
    HexText::readHex(IRQCombo->currentText(), &irq);
    values[kIrqRegister - 1] = static_cast<std::uint8_t>(irq);
    std::uint8_t mask = 0;
    for (int port = 0; port < kPortCount; ++port)
        if (LockRTSChecks[static_cast<std::size_t>(port)]->isChecked())
            mask |= static_cast<std::uint8_t>(1u << port);
    values[kLockRtsRegister - 1] = mask;

    {
        const WritingScope scope(m_writing);
        for (std::size_t i = 0; i < values.size(); ++i)
            WriteCardRegister(static_cast<std::uint8_t>(i + 1), values[i]);
        setStageVisibilityToggled();
        messageBox(
            panelMessage(COMBasePanel, QStringLiteral("Confirmation"),
                         QStringLiteral("The resources have been written to the card. You will now need to "
                                        "shut down the stack, remove the DF jumper, and start back up. Your "
                                        "card will then be ready for use!"),
                         MsgButton::Ok | MsgButton::Cancel, MsgIcon::Information));
    }

    if (m_closePending) {
        m_closePending = false;
        close();
    }
}

void TMainForm::WriteCardRegister(std::uint8_t index, std::uint8_t value)
{
    OutPortB(static_cast<std::uint16_t>(ControlBaseAddress + 1), index);
    waitAfterWrite();
    OutPortB(static_cast<std::uint16_t>(ControlBaseAddress + 2), value);
    waitAfterWrite();
}

void TMainForm::waitAfterWrite()
{
    // Serves pending events (at least once) until the tick counter is more than 10 above its
    // start; each round is a nested loop that sleeps until an event or a 1 ms timer.
    const std::uint32_t start = TickCounter::now();
    do {
        QEventLoop loop;
        QTimer::singleShot(1, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    } while (TickCounter::elapsed(start, TickCounter::now()) <= kWaitMs);
}
