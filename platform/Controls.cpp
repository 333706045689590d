/*
 * Copies a widget's palette and changes one role, or switches a menu entry's check mark and
 * checkability together.
 */
#include "Controls.h"

#include <QAction>
#include <QWidget>

void setPaletteColour(QWidget* widget, QPalette::ColorRole role, TColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, toQColor(colour));
    widget->setPalette(palette);
}

void setMenuEntryChecked(QAction* action, bool checked)
{
    if (checked) {
        // Made checkable first, because Qt does not check an action that is not checkable.
        action->setCheckable(true);
        action->setChecked(true);
    } else {
        action->setChecked(false);
        action->setCheckable(false);
    }
}
