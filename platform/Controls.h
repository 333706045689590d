#pragma once
// The layout's standard control classes, made as Qt's own widgets with the classic defaults:
// TLabel QLabel, TEdit QLineEdit, TComboBox QComboBox, TCheckBox QCheckBox, TButton QPushButton,
// TMemo QPlainTextEdit, TStatusBar QStatusBar, TMainMenu QMenuBar, TMenuItem QMenu (with entries
// of its own) or QAction, and our own TForm and TUpDown.

class ClassRegistry;

// Adds every class above under its layout name.
void registerStandardControls(ClassRegistry& registry);
