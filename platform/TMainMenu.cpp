/*
 * Non-native menu bar of TMenuItems; insert detaches the item, places it and records this bar as
 * its parent menu, which detach later relies on.
 */
#include "TMainMenu.h"

#include "TMenuItem.h"

#include <algorithm>

TMainMenu::TMainMenu(QWidget* parent) : QMenuBar(parent)
{
    // A native (global) menu bar would take the entries out of the window.
    setNativeMenuBar(false);
}

QList<TMenuItem*> TMainMenu::items() const
{
    QList<TMenuItem*> result;
    const auto list = actions();
    for (QAction* action : list) {
        if (auto* item = qobject_cast<TMenuItem*>(action))
            result.append(item);
    }
    return result;
}

void TMainMenu::insert(int index, TMenuItem* item)
{
    if (!item)
        return;
    // Detaching first makes the index count the entries without the item, so a at position 0 of a,
    // b, c moved to 2 ends up last.
    item->detach();
    const QList<TMenuItem*> list = items();
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    insertAction(index < list.size() ? list.at(index) : nullptr, item);
    item->m_parentMenu = this;
    item->m_parentItem = nullptr;
    if (!item->parent())
        item->setParent(this);
}

void TMainMenu::add(TMenuItem* item)
{
    insert(static_cast<int>(items().size()), item);
}
