/*
 * Menu entry built on QAction: items nest by inserting actions into a submenu created on first
 * use, and each item records the one bar or item holding it so that detach can take it out before
 * a move. The Checked state lives in m_checked and is pushed onto the action's checkable and
 * checked flags, also after every trigger.
 */
#include "TMenuItem.h"

#include "ClassicFont.h"
#include "TMainMenu.h"

#include <QMenu>
#include <algorithm>

TMenuItem::TMenuItem(QObject* parent) : QAction(parent)
{
    connect(this, &QAction::triggered, this, [this] {
        // A checkable action flips itself on a click; the item's state is its own.
        showCheckedState();
        invokeGuarded(OnClick, this);
    });
    // The parent passed here stays the owner, since insert adopts only an item that has none.
    if (auto* menu = qobject_cast<TMainMenu*>(parent))
        menu->add(this);
    else if (auto* item = qobject_cast<TMenuItem*>(parent))
        item->add(this);
}

TMenuItem::~TMenuItem()
{
    // The submenu is made without a parent, so the item deletes it; the QPointer is null if it is
    // already gone.
    delete m_submenu.data();
}

void TMenuItem::setCaption(const QString& caption)
{
    if (caption == text())
        return;
    setText(caption);
    if (m_submenu)
        m_submenu->setTitle(caption);
}

void TMenuItem::setCheckedState(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    showCheckedState();
}

void TMenuItem::showCheckedState()
{
    // Only a checked item is checkable, so an unchecked one shows no box at all.
    if (m_checked) {
        // Checkable must come first, because QAction ignores setChecked on an action that is not
        // checkable.
        setCheckable(true);
        setChecked(true);
    } else {
        setChecked(false);
        setCheckable(false);
    }
}

void TMenuItem::setEnabledState(bool enabled)
{
    if (enabled == isEnabled())
        return;
    setEnabled(enabled);
}

void TMenuItem::setVisibleState(bool visible)
{
    if (visible == isVisible())
        return;
    setVisible(visible);
}

QList<TMenuItem*> TMenuItem::items() const
{
    QList<TMenuItem*> result;
    if (!m_submenu)
        return result;
    const auto list = m_submenu->actions();
    for (QAction* action : list) {
        if (auto* item = qobject_cast<TMenuItem*>(action))
            result.append(item);
    }
    return result;
}

void TMenuItem::insert(int index, TMenuItem* item)
{
    if (!item || item == this)
        return;
    // Detaching first makes the index count entries without the item when it moves within this
    // submenu.
    item->detach();
    QMenu* menu = ensureSubmenu();
    const QList<TMenuItem*> list = items();
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    menu->insertAction(index < list.size() ? list.at(index) : nullptr, item);
    item->m_parentItem = this;
    item->m_parentMenu = nullptr;
    if (!item->parent())
        item->setParent(this);
}

void TMenuItem::add(TMenuItem* item)
{
    insert(static_cast<int>(items().size()), item);
}

void TMenuItem::detach()
{
    if (m_parentItem && m_parentItem->m_submenu)
        m_parentItem->m_submenu->removeAction(this);
    if (m_parentMenu)
        m_parentMenu->removeAction(this);
    m_parentItem = nullptr;
    m_parentMenu = nullptr;
}

void TMenuItem::click()
{
    // Goes through the triggered connection, so the checked state is restored and OnClick runs as
    // for a click.
    trigger();
}

QMenu* TMenuItem::ensureSubmenu()
{
    if (!m_submenu) {
        m_submenu = new QMenu(text());
        applyClassicFont(m_submenu);
        setMenu(m_submenu.data());
    }
    return m_submenu;
}
