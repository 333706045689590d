// Port options: protocol mode with Auto RTS, line termination, baud clock and port disable.
// Each combo box holds a choice; its glyphs show the jumpers for it (card/PortOptions), and a
// click on an enabled glyph selects the matching item, after which the glyphs follow the item
// again. The disabled mirrors in the neighbouring panels follow their glyphs by connection.

#include "PortOptions.h"
#include "TMainForm.h"

#include "TTwoJumper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <array>

using namespace Card;

void TMainForm::ModeComboChange()
{
    const int mode = ModeCombo->currentIndex();
    if (mode != int(Mode::RS232) && mode != int(Mode::RS485) && mode != int(Mode::RS422))
        ModeCombo->setCurrentIndex(int(Mode::RS232)); // an empty selection becomes RS-232
    const ModeRow& row = modeRow(ModeCombo->currentIndex());

    RS232JumperA->setClosed(row.jumper32);
    RS4xxJumperA->setClosed(row.jumper4x);
    RS485JumperA->setClosed(row.jumper85);
    RS422JumperA->setClosed(row.jumper42);
    AutoRTSCheck->setVisible(row.autoRts);
    AutoRTSCheck->setChecked(row.autoRts);
    AutoRTSJumperA->setClosed(row.autoRts);
    AutoRTSJumperA->setEnabled(row.autoRts);
    LoadCombo->setVisible(row.loadShown);
    if (row.loadShown) {
        LoadCombo->clear();
        for (const std::string& load : row.loads)
            LoadCombo->addItem(QString::fromStdString(load));
        LoadCombo->setCurrentIndex(0);
    }

    // The panel itself may be hidden: ask for the combo box's own state, not the effective one.
    const bool loadShown = !LoadCombo->isHidden();
    const std::array<QWidget*, 4> termination = {TLLabelB, RLLabelB, TLJumperA, RLJumperA};
    for (QWidget* w : termination)
        w->setEnabled(loadShown);

    LoadComboChange();
}

void TMainForm::selectMode(int mode)
{
    ModeCombo->setCurrentIndex(mode);
    ModeComboChange();
}

void TMainForm::RS232JumperClick()
{
    selectMode(modeAfterClick(ModeJumper::Jumper32, RS232JumperA->closed()));
}

void TMainForm::RS4xxJumperClick()
{
    selectMode(modeAfterClick(ModeJumper::Jumper4x, RS4xxJumperA->closed()));
}

void TMainForm::RS485JumperClick()
{
    selectMode(modeAfterClick(ModeJumper::Jumper85, RS485JumperA->closed()));
}

void TMainForm::RS422JumperClick()
{
    selectMode(modeAfterClick(ModeJumper::Jumper42, RS422JumperA->closed()));
}

void TMainForm::AutoRTSJumperClick()
{
    AutoRTSCheck->setChecked(AutoRTSJumperA->closed());
}

void TMainForm::AutoRTSCheckClick()
{
    AutoRTSJumperA->setClosed(AutoRTSCheck->isChecked());
}

void TMainForm::LoadComboChange()
{
    const LoadRow row = loadRow(LoadCombo->currentIndex());
    TLJumperA->setClosed(row.tl);
    RLJumperA->setClosed(row.rl);
}

void TMainForm::TLJumperClick()
{
    LoadCombo->setCurrentIndex(loadAfterTLClick(LoadCombo->currentIndex(), TLJumperA->closed()));
    LoadComboChange();
}

void TMainForm::RLJumperClick()
{
    LoadCombo->setCurrentIndex(loadAfterRLClick(LoadCombo->currentIndex(), ModeCombo->currentIndex(),
                                                TLJumperA->closed(), RLJumperA->closed()));
    LoadComboChange();
}

void TMainForm::ClockComboChange()
{
    ClockJumperA->setClosed(twoWayJumperFitted(ClockCombo->currentIndex()));
}

void TMainForm::ClockJumperClick()
{
    ClockCombo->setCurrentIndex(twoWayChoice(ClockJumperA->closed()));
    ClockComboChange();
}

void TMainForm::DFComboChange()
{
    DFJumperA->setClosed(twoWayJumperFitted(DFCombo->currentIndex()));
}

void TMainForm::DFJumperClick()
{
    DFCombo->setCurrentIndex(twoWayChoice(DFJumperA->closed()));
    DFComboChange();
}
