/*
 * Runs OnClick on every toggle, so setCheckedState, which skips an unchanged value, fires it only
 * on a real change.
 */
#include "TCheckBox.h"

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, [this] { invokeGuarded(OnClick, this); });
}

void TCheckBox::setCaption(const QString& caption)
{
    if (caption == text())
        return;
    setText(caption);
}

void TCheckBox::setCheckedState(bool checked)
{
    if (checked == isChecked())
        return;
    setChecked(checked);
}
