/*
 * Plain text edit whose properties map onto QPlainTextEdit: Lines splits and joins the text at
 * newlines, ScrollBars turns each bar fully on or off, and Color sets the palette's base colour;
 * every setter returns early on an unchanged value.
 */
#include "TMemo.h"

#include <QPalette>

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    // Both bars start off and the base colour comes from m_color, matching the member defaults
    // ssNone and clWindow.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, toQColor(m_color));
    setPalette(palette);
}

QStringList TMemo::lines() const
{
    const QString text = toPlainText();
    // Empty text reads as no lines rather than one empty line, while text ending in a newline
    // keeps an empty last line.
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

void TMemo::setLines(const QStringList& lines)
{
    if (lines == this->lines())
        return;
    setPlainText(lines.join(QLatin1Char('\n')));
}

void TMemo::setReadOnlyState(bool readOnly)
{
    if (readOnly == isReadOnly())
        return;
    setReadOnly(readOnly);
}

void TMemo::setWordWrap(bool on)
{
    if (on == wordWrap())
        return;
    setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::setScrollBars(TScrollStyle style)
{
    if (style == m_scrollBars)
        return;
    m_scrollBars = style;
    const bool horizontal = style == ssHorizontal || style == ssBoth;
    const bool vertical = style == ssVertical || style == ssBoth;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::setColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, toQColor(color));
    setPalette(palette);
}
