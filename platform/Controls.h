#pragma once
// The layout's standard control classes, made as Qt's own widgets with the classic defaults:
// TLabel QLabel, TEdit QLineEdit, TComboBox QComboBox, TCheckBox QCheckBox, TButton QPushButton,
// TMemo QPlainTextEdit, TStatusBar QStatusBar, TMainMenu QMenuBar, TMenuItem QMenu (with entries
// of its own) or QAction, and our own TForm and TUpDown.

#include "Types.h"

#include <QPalette>

class ClassRegistry;
class QAction;
class QWidget;

// Adds every class above under its layout name.
void registerStandardControls(ClassRegistry& registry);

// Sets one colour of the widget's palette from a classic colour (Base: a text area's background).
void setPaletteColour(QWidget* widget, QPalette::ColorRole role, TColor colour);

// Puts a menu entry's check mark on or off. Only a checked entry is checkable, so an unchecked
// one shows no box at all.
void setMenuEntryChecked(QAction* action, bool checked);
