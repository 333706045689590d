#pragma once
// Every component of the main form layout, by class and name: TMainForm declares one field per
// entry and looks each one up after the layout is read.

// clang-format off
#define TMAINFORM_COMPONENTS(X) \
    /* BoardImage1 */ \
    X(TBoardImage, BoardImage1) \
    X(TBoardHighlight, BaseHighlight) \
    X(TBoardHighlight, ModeHighlight0) \
    X(TBoardHighlight, LoadHighlight0) \
    X(TBoardHighlight, ClockHighlight) \
    X(TBoardHighlight, COMHighlight) \
    X(TBoardHighlight, DFHighlight) \
    X(TBoardHighlight, COMBaseHighlight) \
    X(TBoardHighlight, ModeHighlight1) \
    X(TBoardHighlight, ModeHighlight2) \
    X(TBoardHighlight, ModeHighlight3) \
    X(TBoardHighlight, ModeHighlight4) \
    X(TBoardHighlight, ModeHighlight5) \
    X(TBoardHighlight, ModeHighlight6) \
    X(TBoardHighlight, ModeHighlight7) \
    X(TBoardHighlight, LoadHighlight1) \
    X(TBoardHighlight, LoadHighlight2) \
    X(TBoardHighlight, LoadHighlight3) \
    X(TBoardHighlight, LoadHighlight4) \
    X(TBoardHighlight, LoadHighlight5) \
    X(TBoardHighlight, LoadHighlight6) \
    X(TBoardHighlight, LoadHighlight7) \
    X(TBoardHighlight, BoardHighlight1) \
    /* ClockPanel */ \
    X(TRadioPanel, ClockPanel) \
    X(TLabel, Label24) \
    X(TTwoJumper, BaseJumper9C) \
    X(TLabel, Label23) \
    X(TTwoJumper, DFJumperC) \
    X(TLabel, InvertLabel) \
    X(TTwoJumper, ClockJumperA) \
    X(TComboBox, ClockCombo) \
    /* BasePanel */ \
    X(TRadioPanel, BasePanel) \
    X(TEdit, BaseEdit) \
    X(TLabel, BaseLabelFeedback) \
    X(TLabel, Label30) \
    X(TTwoJumper, BaseJumper4A) \
    X(TLabel, Label1) \
    X(TTwoJumper, BaseJumper5A) \
    X(TLabel, BaseLabel9) \
    X(TTwoJumper, BaseJumper6A) \
    X(TLabel, BaseLabel8) \
    X(TTwoJumper, BaseJumper7A) \
    X(TLabel, BaseLabel7) \
    X(TTwoJumper, BaseJumper8A) \
    X(TLabel, BaseLabel6) \
    X(TTwoJumper, BaseJumper9A) \
    X(TLabel, BaseLabel5) \
    X(TTwoJumper, DFJumperB) \
    X(TLabel, Label26) \
    X(TTwoJumper, ClockJumperC) \
    /* ModePanel */ \
    X(TRadioPanel, ModePanel) \
    X(TLabel, Label14) \
    X(TLabel, Label27) \
    X(TTwoJumper, RS232JumperA) \
    X(TLabel, Label15) \
    X(TTwoJumper, RS485JumperA) \
    X(TLabel, Label31) \
    X(TTwoJumper, AutoRTSJumperA) \
    X(TLabel, Label28) \
    X(TTwoJumper, RS4xxJumperA) \
    X(TLabel, Label11) \
    X(TTwoJumper, RS422JumperA) \
    X(TLabel, Label12) \
    X(TTwoJumper, RLJumperB) \
    X(TLabel, Label13) \
    X(TTwoJumper, TLJumperB) \
    X(TCheckBox, AutoRTSCheck) \
    X(TComboBox, ModeCombo) \
    /* COMPanel0 */ \
    X(TRadioPanel, COMPanel0) \
    /* LoadPanel */ \
    X(TRadioPanel, LoadPanel) \
    X(TLabel, Label32) \
    X(TLabel, Label33) \
    X(TTwoJumper, RS232JumperB) \
    X(TLabel, Label2) \
    X(TTwoJumper, RS485JumperB) \
    X(TLabel, Label17) \
    X(TTwoJumper, AutoRTSJumperB) \
    X(TLabel, Label34) \
    X(TTwoJumper, RS4xxJumperB) \
    X(TLabel, Label29) \
    X(TTwoJumper, RS422JumperB) \
    X(TLabel, RLLabelB) \
    X(TTwoJumper, RLJumperA) \
    X(TLabel, TLLabelB) \
    X(TTwoJumper, TLJumperA) \
    X(TComboBox, LoadCombo) \
    /* COMBasePanel */ \
    X(TRadioPanel, COMBasePanel) \
    X(TButton, ConfigButton) \
    X(TLabel, Label35) \
    X(TCheckBox, LockRTSCheckA) \
    X(TCheckBox, LockRTSCheckB) \
    X(TCheckBox, LockRTSCheckC) \
    X(TCheckBox, LockRTSCheckD) \
    X(TCheckBox, LockRTSCheckE) \
    X(TCheckBox, LockRTSCheckF) \
    X(TCheckBox, LockRTSCheckG) \
    X(TCheckBox, LockRTSCheckH) \
    X(TLabel, Label3) \
    X(TEdit, BaseEditA) \
    X(TUpDown, BaseUDA) \
    X(TLabel, Label4) \
    X(TEdit, BaseEditB) \
    X(TUpDown, BaseUDB) \
    X(TLabel, Label5) \
    X(TEdit, BaseEditC) \
    X(TUpDown, BaseUDC) \
    X(TLabel, Label6) \
    X(TEdit, BaseEditD) \
    X(TUpDown, BaseUDD) \
    X(TLabel, Label7) \
    X(TEdit, BaseEditE) \
    X(TUpDown, BaseUDE) \
    X(TLabel, Label8) \
    X(TEdit, BaseEditF) \
    X(TUpDown, BaseUDF) \
    X(TLabel, Label9) \
    X(TEdit, BaseEditG) \
    X(TUpDown, BaseUDG) \
    X(TLabel, Label10) \
    X(TEdit, BaseEditH) \
    X(TUpDown, BaseUDH) \
    X(TLabel, Label16) \
    X(TLabel, Label18) \
    X(TLabel, Label19) \
    X(TComboBox, IRQCombo) \
    X(TLabel, DittoLabel) \
    X(TButton, UseButton) \
    /* DFPanel */ \
    X(TRadioPanel, DFPanel) \
    X(TLabel, Label22) \
    X(TTwoJumper, BaseJumper8B) \
    X(TLabel, Label21) \
    X(TTwoJumper, BaseJumper9B) \
    X(TLabel, Label20) \
    X(TTwoJumper, DFJumperA) \
    X(TLabel, Label25) \
    X(TTwoJumper, ClockJumperB) \
    X(TComboBox, DFCombo) \
    /* COMPanel1 */ \
    X(TRadioPanel, COMPanel1) \
    /* MainMenu1 */ \
    X(TMainMenu, MainMenu1) \
    X(TMenuItem, File1) \
    X(TMenuItem, Exit2) \
    X(TMenuItem, Help1) \
    X(TMenuItem, Howtousethisprogram1) \
    X(TMenuItem, TechnicalSupport1) \
    /* SetSup */ \
    X(TSetupSupporter, SetSup)
// clang-format on
