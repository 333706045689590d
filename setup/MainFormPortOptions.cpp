// Port options: protocol mode with Auto RTS, line termination, baud clock and port disable.
// Each combo box holds a choice; its glyphs show the jumpers for it, and a click on an enabled
// glyph selects the matching item, after which the glyphs follow the item again.

#include "TMainForm.h"

#include "Controls.h"
#include "TTwoJumper.h"

namespace {

enum Mode { RS232 = 0, RS485 = 1, RS422 = 2 };

const QStringList kRS485Loads = {QStringLiteral("No Termination"), QStringLiteral("Termination")};
const QStringList kRS422Loads = {QStringLiteral("No Termination"), QStringLiteral("Terminate Transmit"),
                                 QStringLiteral("Terminate Receive"), QStringLiteral("Terminate Both")};

constexpr int kTransmitBit = 0x1; // TL
constexpr int kReceiveBit = 0x2;  // RL

} // namespace

void TMainForm::ModeComboChange(QObject* Sender)
{
    switch (ModeCombo->itemIndex()) {
    case RS485:
        RS232JumperA->setClosed(false);
        RS4xxJumperA->setClosed(true);
        RS485JumperA->setClosed(true);
        RS422JumperA->setClosed(false);
        AutoRTSCheck->setVisible(true);
        AutoRTSCheck->setCheckedState(true);
        AutoRTSJumperA->setClosed(true);
        AutoRTSJumperB->setClosed(true);
        AutoRTSJumperA->setEnabled(true);
        LoadCombo->setVisible(true);
        LoadCombo->setItems(kRS485Loads);
        LoadCombo->setItemIndex(0);
        break;
    case RS422:
        RS232JumperA->setClosed(false);
        RS4xxJumperA->setClosed(true);
        RS485JumperA->setClosed(false);
        RS422JumperA->setClosed(true);
        AutoRTSCheck->setVisible(false);
        AutoRTSCheck->setCheckedState(false);
        AutoRTSJumperA->setClosed(false);
        AutoRTSJumperB->setClosed(false);
        AutoRTSJumperA->setEnabled(false);
        LoadCombo->setVisible(true);
        LoadCombo->setItems(kRS422Loads);
        LoadCombo->setItemIndex(0);
        break;
    default:
        // RS-232, also for an empty selection.
        if (ModeCombo->itemIndex() != RS232)
            ModeCombo->setItemIndex(RS232);
        RS232JumperA->setClosed(true);
        RS4xxJumperA->setClosed(false);
        RS485JumperA->setClosed(false);
        RS422JumperA->setClosed(false);
        AutoRTSCheck->setVisible(false);
        AutoRTSCheck->setCheckedState(false);
        AutoRTSJumperA->setClosed(false);
        AutoRTSJumperB->setClosed(false);
        AutoRTSJumperA->setEnabled(false);
        LoadCombo->setVisible(false);
        break;
    }

    RS232JumperB->setClosed(RS232JumperA->closed());
    RS4xxJumperB->setClosed(RS4xxJumperA->closed());
    RS485JumperB->setClosed(RS485JumperA->closed());
    RS422JumperB->setClosed(RS422JumperA->closed());

    // The panel itself may be hidden: ask for the combo box's own state, not the effective one.
    const bool loadShown = !LoadCombo->isHidden();
    TLLabelB->setEnabled(loadShown);
    RLLabelB->setEnabled(loadShown);
    TLJumperA->setEnabled(loadShown);
    RLJumperA->setEnabled(loadShown);

    LoadComboChange(Sender);
}

void TMainForm::LoadComboChange(QObject* /*Sender*/)
{
    const int index = LoadCombo->itemIndex();
    TLJumperA->setClosed((index & kTransmitBit) != 0);
    RLJumperA->setClosed((index & kReceiveBit) != 0);
    TLJumperB->setClosed(TLJumperA->closed());
    RLJumperB->setClosed(RLJumperA->closed());
}

void TMainForm::RS232JumperClick(QObject* Sender)
{
    ModeCombo->setItemIndex(RS232JumperA->closed() ? RS232 : RS485);
    ModeComboChange(Sender);
}

void TMainForm::RS4xxJumperClick(QObject* Sender)
{
    ModeCombo->setItemIndex(RS4xxJumperA->closed() ? RS485 : RS232);
    ModeComboChange(Sender);
}

void TMainForm::RS485JumperClick(QObject* Sender)
{
    ModeCombo->setItemIndex(RS485JumperA->closed() ? RS485 : RS422);
    ModeComboChange(Sender);
}

void TMainForm::RS422JumperClick(QObject* Sender)
{
    ModeCombo->setItemIndex(RS422JumperA->closed() ? RS422 : RS485);
    ModeComboChange(Sender);
}

void TMainForm::AutoRTSJumperClick(QObject* /*Sender*/)
{
    AutoRTSCheck->setCheckedState(AutoRTSJumperA->closed());
    AutoRTSJumperB->setClosed(AutoRTSJumperA->closed());
}

void TMainForm::AutoRTSCheckClick(QObject* /*Sender*/)
{
    AutoRTSJumperA->setClosed(AutoRTSCheck->isChecked());
    AutoRTSJumperB->setClosed(AutoRTSCheck->isChecked());
}

void TMainForm::TLJumperClick(QObject* Sender)
{
    int index = LoadCombo->itemIndex();
    index = TLJumperA->closed() ? (index | kTransmitBit) : (index & ~kTransmitBit);
    LoadCombo->setItemIndex(index);
    LoadComboChange(Sender);
}

void TMainForm::RLJumperClick(QObject* Sender)
{
    int index = LoadCombo->itemIndex();
    if (ModeCombo->itemIndex() == RS485) {
        // RS-485 has no receive termination: the click toggles the one termination instead.
        index = TLJumperA->closed() ? (index & ~kTransmitBit) : (index | kTransmitBit);
    } else {
        index = RLJumperA->closed() ? (index | kReceiveBit) : (index & ~kReceiveBit);
    }
    LoadCombo->setItemIndex(index);
    LoadComboChange(Sender);
}

void TMainForm::ClockComboChange(QObject* /*Sender*/)
{
    ClockJumperA->setClosed(ClockCombo->itemIndex() != 0);
    ClockJumperB->setClosed(ClockJumperA->closed());
    ClockJumperC->setClosed(ClockJumperA->closed());
}

void TMainForm::ClockJumperClick(QObject* Sender)
{
    ClockCombo->setItemIndex(ClockJumperA->closed() ? 1 : 0);
    ClockComboChange(Sender);
}

void TMainForm::DFComboChange(QObject* /*Sender*/)
{
    DFJumperA->setClosed(DFCombo->itemIndex() != 0);
    DFJumperB->setClosed(DFJumperA->closed());
    DFJumperC->setClosed(DFJumperA->closed());
}

void TMainForm::DFJumperClick(QObject* Sender)
{
    DFCombo->setItemIndex(DFJumperA->closed() ? 1 : 0);
    DFComboChange(Sender);
}
