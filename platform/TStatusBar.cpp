/*
 * Keeps SimpleText and shows it as the bar's message whenever it changes.
 */
#include "TStatusBar.h"

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

void TStatusBar::setSimpleText(const QString& text)
{
    if (text == m_simpleText)
        return;
    m_simpleText = text;
    showMessage(text);
}
