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
    X(QLabel, Label24) \
    X(TTwoJumper, BaseJumper9C) \
    X(QLabel, Label23) \
    X(TTwoJumper, DFJumperC) \
    X(QLabel, InvertLabel) \
    X(TTwoJumper, ClockJumperA) \
    X(QComboBox, ClockCombo) \
    /* BasePanel */ \
    X(TRadioPanel, BasePanel) \
    X(QLineEdit, BaseEdit) \
    X(QLabel, BaseLabelFeedback) \
    X(QLabel, Label30) \
    X(TTwoJumper, BaseJumper4A) \
    X(QLabel, Label1) \
    X(TTwoJumper, BaseJumper5A) \
    X(QLabel, BaseLabel9) \
    X(TTwoJumper, BaseJumper6A) \
    X(QLabel, BaseLabel8) \
    X(TTwoJumper, BaseJumper7A) \
    X(QLabel, BaseLabel7) \
    X(TTwoJumper, BaseJumper8A) \
    X(QLabel, BaseLabel6) \
    X(TTwoJumper, BaseJumper9A) \
    X(QLabel, BaseLabel5) \
    X(TTwoJumper, DFJumperB) \
    X(QLabel, Label26) \
    X(TTwoJumper, ClockJumperC) \
    /* ModePanel */ \
    X(TRadioPanel, ModePanel) \
    X(QLabel, Label14) \
    X(QLabel, Label27) \
    X(TTwoJumper, RS232JumperA) \
    X(QLabel, Label15) \
    X(TTwoJumper, RS485JumperA) \
    X(QLabel, Label31) \
    X(TTwoJumper, AutoRTSJumperA) \
    X(QLabel, Label28) \
    X(TTwoJumper, RS4xxJumperA) \
    X(QLabel, Label11) \
    X(TTwoJumper, RS422JumperA) \
    X(QLabel, Label12) \
    X(TTwoJumper, RLJumperB) \
    X(QLabel, Label13) \
    X(TTwoJumper, TLJumperB) \
    X(QCheckBox, AutoRTSCheck) \
    X(QComboBox, ModeCombo) \
    /* COMPanel0 */ \
    X(TRadioPanel, COMPanel0) \
    /* LoadPanel */ \
    X(TRadioPanel, LoadPanel) \
    X(QLabel, Label32) \
    X(QLabel, Label33) \
    X(TTwoJumper, RS232JumperB) \
    X(QLabel, Label2) \
    X(TTwoJumper, RS485JumperB) \
    X(QLabel, Label17) \
    X(TTwoJumper, AutoRTSJumperB) \
    X(QLabel, Label34) \
    X(TTwoJumper, RS4xxJumperB) \
    X(QLabel, Label29) \
    X(TTwoJumper, RS422JumperB) \
    X(QLabel, RLLabelB) \
    X(TTwoJumper, RLJumperA) \
    X(QLabel, TLLabelB) \
    X(TTwoJumper, TLJumperA) \
    X(QComboBox, LoadCombo) \
    /* COMBasePanel */ \
    X(TRadioPanel, COMBasePanel) \
    X(QPushButton, ConfigButton) \
    X(QLabel, Label35) \
    X(QCheckBox, LockRTSCheckA) \
    X(QCheckBox, LockRTSCheckB) \
    X(QCheckBox, LockRTSCheckC) \
    X(QCheckBox, LockRTSCheckD) \
    X(QCheckBox, LockRTSCheckE) \
    X(QCheckBox, LockRTSCheckF) \
    X(QCheckBox, LockRTSCheckG) \
    X(QCheckBox, LockRTSCheckH) \
    X(QLabel, Label3) \
    X(QLineEdit, BaseEditA) \
    X(TUpDown, BaseUDA) \
    X(QLabel, Label4) \
    X(QLineEdit, BaseEditB) \
    X(TUpDown, BaseUDB) \
    X(QLabel, Label5) \
    X(QLineEdit, BaseEditC) \
    X(TUpDown, BaseUDC) \
    X(QLabel, Label6) \
    X(QLineEdit, BaseEditD) \
    X(TUpDown, BaseUDD) \
    X(QLabel, Label7) \
    X(QLineEdit, BaseEditE) \
    X(TUpDown, BaseUDE) \
    X(QLabel, Label8) \
    X(QLineEdit, BaseEditF) \
    X(TUpDown, BaseUDF) \
    X(QLabel, Label9) \
    X(QLineEdit, BaseEditG) \
    X(TUpDown, BaseUDG) \
    X(QLabel, Label10) \
    X(QLineEdit, BaseEditH) \
    X(TUpDown, BaseUDH) \
    X(QLabel, Label16) \
    X(QLabel, Label18) \
    X(QLabel, Label19) \
    X(QComboBox, IRQCombo) \
    X(QLabel, DittoLabel) \
    X(QPushButton, UseButton) \
    /* DFPanel */ \
    X(TRadioPanel, DFPanel) \
    X(QLabel, Label22) \
    X(TTwoJumper, BaseJumper8B) \
    X(QLabel, Label21) \
    X(TTwoJumper, BaseJumper9B) \
    X(QLabel, Label20) \
    X(TTwoJumper, DFJumperA) \
    X(QLabel, Label25) \
    X(TTwoJumper, ClockJumperB) \
    X(QComboBox, DFCombo) \
    /* COMPanel1 */ \
    X(TRadioPanel, COMPanel1) \
    /* MainMenu1 */ \
    X(QMenuBar, MainMenu1) \
    X(QMenu, File1) \
    X(QAction, Exit2) \
    X(QMenu, Help1) \
    X(QAction, Howtousethisprogram1) \
    X(QAction, TechnicalSupport1) \
    /* SetSup */ \
    X(TSetupSupporter, SetSup)
// clang-format on
