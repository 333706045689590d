#pragma once

class QWidget;

// The classic dialog font (8 pt, 11 pixels high), from a family that every machine here has.
void applyClassicFont(QWidget* widget);
