/*
 * Wraps a non-editable combo box whose setters compare before they change anything, so setting the
 * same list or index again keeps the current selection.
 */
#include "TComboBox.h"

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setMaxVisibleItems(8);
    connect(this, &QComboBox::activated, this, [this] { invokeGuarded(OnChange, this); });
}

QStringList TComboBox::items() const
{
    QStringList list;
    list.reserve(count());
    for (int i = 0; i < count(); ++i)
        list.append(itemText(i));
    return list;
}

void TComboBox::setItems(const QStringList& items)
{
    if (items == this->items())
        return;
    clear();
    addItems(items);
    setCurrentIndex(-1); // Qt selects the first item of a filled list; the platform does not
}

void TComboBox::setItemIndex(int index)
{
    // Any out-of-range index becomes -1, e.g. 5 in a three-item list clears the selection.
    if (index < 0 || index >= count())
        index = -1;
    if (index == currentIndex())
        return;
    setCurrentIndex(index);
}

void TComboBox::setDropDownCount(int count)
{
    if (count == maxVisibleItems())
        return;
    setMaxVisibleItems(count);
}
