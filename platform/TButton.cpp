/*
 * Sets up the push button without auto-default and sends each click to OnClick; the setters skip
 * values that are already set.
 */
#include "TButton.h"

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { invokeGuarded(OnClick, this); });
}

void TButton::setCaption(const QString& caption)
{
    if (caption == text())
        return;
    setText(caption);
}

void TButton::setCancel(bool cancel)
{
    if (cancel == m_cancel)
        return;
    m_cancel = cancel;
}

void TButton::setDefaultButton(bool on)
{
    if (on == isDefault())
        return;
    setDefault(on);
}
