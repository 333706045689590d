/*
 * Keeps the shared state of a set of highlight circles. It tracks live members through QPointer,
 * so destroyed circles drop out, and it refers to one popup window and one menu action. A
 * file-level list records every popup any group has taken, so builtPopup can find one by caption
 * and kind across the program. setPopup watches the popup's destruction to reset the menu check
 * and the pinned, active and lit state, and setLit and setPopupActive repaint all members.
 */
#include "THighlightGroup.h"

#include "Controls.h"
#include "TPopupForm.h"

#include <QAction>
#include <QVariant>

#include <algorithm>
#include <utility>

namespace {

// Every popup built in the program, found by the caption and kind it was built for.
QList<QPointer<TPopupForm>>& builtPopups()
{
    // Function-local static: one list for all groups, built on first use. Destroyed popups stay as
    // null entries until builtPopup prunes them.
    static QList<QPointer<TPopupForm>> popups;
    return popups;
}

} // namespace

THighlightGroup::THighlightGroup(const QString& title, TBoardHighlight::THighlightType type, QObject* parent)
    : QObject(parent), m_title(title), m_type(type)
{
}

QList<TBoardHighlight*> THighlightGroup::members() const
{
    QList<TBoardHighlight*> result;
    for (const QPointer<TBoardHighlight>& member : m_members) {
        if (member)
            result.append(member);
    }
    return result;
}

QList<TBoardHighlight*> THighlightGroup::membersInChildOrder() const
{
    QList<TBoardHighlight*> result = members();
    // Ordering needs the first member's parent; with none, join order is returned. Example: parent
    // children [A, X, B] and members joined as [B, A] give [A, B]; a member not among those
    // children has index -1 and sorts first.
    if (result.isEmpty() || !result.first()->parent())
        return result;
    const QObjectList& siblings = result.first()->parent()->children();
    std::sort(result.begin(), result.end(), [&siblings](TBoardHighlight* a, TBoardHighlight* b) {
        return siblings.indexOf(a) < siblings.indexOf(b);
    });
    return result;
}

void THighlightGroup::add(TBoardHighlight* circle)
{
    if (!circle)
        return;
    // A duplicate add changes no membership and emits nothing, but the circle's popup may still be
    // adopted below. Dead entries are pruned only when a new member joins.
    if (!m_members.contains(circle)) {
        m_members.removeIf([](const QPointer<TBoardHighlight>& m) { return m.isNull(); });
        m_members.append(circle);
        emit membersChanged();
    }
    // A circle that built a popup for its old title shows it here, as long as the group has none.
    if (!m_popup && circle->popup())
        setPopup(circle->popup());
}

void THighlightGroup::remove(TBoardHighlight* circle)
{
    // removeAll returns the number removed, so removing a non-member does nothing and emits
    // nothing.
    if (!m_members.removeAll(circle))
        return;
    m_members.removeIf([](const QPointer<TBoardHighlight>& m) { return m.isNull(); });
    // Its popup goes with it; the caption list still knows it, so no member builds a second one.
    if (m_popup && m_popup->parent() == circle)
        setPopup(nullptr);
    emit membersChanged();
}

TPopupForm* THighlightGroup::popup() const
{
    return m_popup;
}

QAction* THighlightGroup::menuAction() const
{
    return m_menuAction;
}

void THighlightGroup::setPopup(TPopupForm* popup)
{
    if (popup == m_popup)
        return;
    // The old popup's destroyed handler is dropped so its later destruction no longer resets this
    // group's state.
    if (m_popup)
        disconnect(m_popup, &QObject::destroyed, this, nullptr);
    m_popup = popup;
    if (!popup)
        return;
    if (!builtPopups().contains(popup))
        builtPopups().append(popup);
    // Destroyed with its circle while shown, it never closes: settle what closing would have.
    connect(popup, &QObject::destroyed, this, [this] {
        if (m_menuAction)
            setMenuEntryChecked(m_menuAction, false);
        setPinned(false);
        setPopupActive(false);
        setLit(false);
    });
}

TPopupForm* THighlightGroup::builtPopup(const QString& caption, TBoardHighlight::THighlightType type)
{
    QList<QPointer<TPopupForm>>& popups = builtPopups();
    popups.removeIf([](const QPointer<TPopupForm>& p) { return p.isNull(); });
    for (TPopupForm* popup : std::as_const(popups)) {
        // Matches the caption, and the popup's tag against the kind's integer value.
        if (popup->caption() == caption && popup->tag() == int(type))
            return popup;
    }
    return nullptr;
}

void THighlightGroup::setMenuAction(QAction* action)
{
    m_menuAction = action;
}

THighlightGroup* THighlightGroup::groupOf(const QAction* action)
{
    // Null for a null action, for data not holding a group pointer, or for a destroyed group.
    return action ? action->data().value<QPointer<THighlightGroup>>().data() : nullptr;
}

void THighlightGroup::setLit(bool value)
{
    if (value == m_lit)
        return;
    m_lit = value;
    emit litChanged(value);
    repaintMembers();
}

void THighlightGroup::setPinned(bool value)
{
    // Pinning only signals; unlike lit and popup-active, it repaints no members.
    if (value == m_pinned)
        return;
    m_pinned = value;
    emit pinnedChanged(value);
}

void THighlightGroup::setPopupActive(bool value)
{
    if (value == m_popupActive)
        return;
    m_popupActive = value;
    emit popupActiveChanged(value);
    repaintMembers();
}

void THighlightGroup::repaintMembers()
{
    for (TBoardHighlight* member : members())
        member->update();
}
