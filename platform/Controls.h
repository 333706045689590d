#pragma once
// Small settings of Qt's own widgets in the classic terms the components use.

#include "Types.h"

#include <QPalette>

class QAction;
class QWidget;

// Sets one colour of the widget's palette from a classic colour (Base: a text area's background).
void setPaletteColour(QWidget* widget, QPalette::ColorRole role, TColor colour);

// Puts a menu entry's check mark on or off. Only a checked entry is checkable, so an unchecked
// one shows no box at all.
void setMenuEntryChecked(QAction* action, bool checked);
