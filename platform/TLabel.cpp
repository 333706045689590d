/*
 * Wraps QLabel so that caption, alignment and word wrap are properties whose setters skip a value
 * already in place; a new label shows plain text, top-left aligned.
 */
#include "TLabel.h"

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    QLabel::setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Captions are plain text; '<' must not switch to rich text.
    setTextFormat(Qt::PlainText);
}

void TLabel::setCaption(const QString& caption)
{
    if (caption == text())
        return;
    setText(caption);
}

void TLabel::setAlignment(Qt::Alignment alignment)
{
    if (alignment == QLabel::alignment())
        return;
    QLabel::setAlignment(alignment);
}

void TLabel::setWordWrap(bool on)
{
    if (on == QLabel::wordWrap())
        return;
    QLabel::setWordWrap(on);
}
