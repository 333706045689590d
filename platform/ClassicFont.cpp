/*
 * Sets the widget's font to one fixed family at a fixed pixel height.
 */
#include "ClassicFont.h"

#include <QFont>
#include <QWidget>

void applyClassicFont(QWidget* widget)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    widget->setFont(font);
}
