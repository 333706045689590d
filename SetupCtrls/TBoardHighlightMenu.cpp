// The circles' entries in the board image's main menu, and the walk through them that the
// popups' Previous and Next buttons take.

#include "TBoardHighlight.h"

#include "ClassicFont.h"
#include "Controls.h"
#include "THighlightGroup.h"
#include "TPopupForm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStringList>
#include <QVariant>

namespace {

struct KindMenu {
    QString caption;
    QString stem;
    // The new submenu goes before the first of these, so the kinds keep their order.
    QStringList before;
};

KindMenu kindMenu(TBoardHighlight::THighlightType type)
{
    const QString calibration = QStringLiteral("&Calibration");
    const QString options = QStringLiteral("&Options");
    const QString help = QStringLiteral("&Help");
    switch (type) {
    case TBoardHighlight::htOptions:
        return {options, QStringLiteral("Options"), {help}};
    case TBoardHighlight::htCalibration:
        return {calibration, QStringLiteral("Calibration"), {options, help}};
    case TBoardHighlight::htSettings:
        break;
    }
    return {QStringLiteral("&Settings"), QStringLiteral("Settings"), {calibration, options, help}};
}

// stem + the smallest positive number that no component of the owner carries yet.
QString uniqueName(const QObject* owner, const QString& stem)
{
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (owner->findChild<QObject*>(name) == nullptr)
            return name;
    }
}

// The submenu of the bar's first top-level entry with this caption.
QMenu* kindSubmenu(const QMenuBar* bar, const QString& caption)
{
    const auto top = bar->actions();
    for (QAction* entry : top) {
        if (entry->menu() && entry->text() == caption)
            return entry->menu();
    }
    return nullptr;
}

QAction* entryWithCaption(const QMenu* submenu, const QString& caption)
{
    const auto entries = submenu->actions();
    for (QAction* entry : entries) {
        if (entry->text() == caption)
            return entry;
    }
    return nullptr;
}

} // namespace

void TBoardHighlight::RegisterInMenu()
{
    QMenuBar* bar = FBoardMenu;
    if (!bar)
        return;
    const KindMenu kind = kindMenu(m_highlightType);
    // Entries belong to the menu's owner, the form.
    QWidget* owner = bar->window();
    THighlightGroup* g = group();

    QMenu* submenu = kindSubmenu(bar, kind.caption);
    if (submenu) {
        // A group (or any other circle of this kind and title) has one entry.
        if (QAction* existing = entryWithCaption(submenu, m_title)) {
            if (!g->menuAction())
                g->setMenuAction(existing);
            return;
        }
    } else {
        submenu = new QMenu(kind.caption, owner);
        submenu->setObjectName(uniqueName(owner, kind.stem));
        applyClassicFont(submenu);
        const auto top = bar->actions();
        QAction* before = nullptr;
        for (QAction* entry : top) {
            if (kind.before.contains(entry->text())) {
                before = entry;
                break;
            }
        }
        bar->insertMenu(before, submenu);
    }
    if (m_title.isEmpty())
        return;

    auto* action = new QAction(m_title, owner);
    action->setObjectName(uniqueName(owner, FNameBase));
    action->setData(QVariant::fromValue(QPointer<THighlightGroup>(g)));
    connect(action, &QAction::triggered, g, [g, action] {
        // A click flips a checkable entry; the check mark is ours (pinned), so undo the flip.
        if (action->isCheckable())
            action->setChecked(!action->isChecked());
        const QList<TBoardHighlight*> members = g->members();
        if (!members.isEmpty())
            members.first()->MenuItemClick(action);
    });
    submenu->addAction(action);
    g->setMenuAction(action);
}

void TBoardHighlight::SetMenuChecked(bool value)
{
    if (QAction* action = FBoardMenu ? group()->menuAction() : nullptr)
        setMenuEntryChecked(action, value);
}

void TBoardHighlight::MenuItemClick(QObject* sender)
{
    const auto* item = qobject_cast<QAction*>(sender);
    if (item && item->isChecked()) {
        DoneButtonClick();
        return;
    }
    const QPointer<TBoardHighlight> self(this);
    mouseEnterNotify();
    if (self)
        PinPopup();
    if (self)
        mouseLeaveNotify();
}

void TBoardHighlight::walk(int step)
{
    QAction* current = FBoardMenu ? group()->menuAction() : nullptr;
    const QMenu* submenu = current ? kindSubmenu(FBoardMenu, kindMenu(m_highlightType).caption) : nullptr;
    if (!submenu)
        return;
    const auto entries = submenu->actions();
    const auto n = entries.size();
    const auto j = entries.indexOf(current);
    if (j < 0)
        return;
    // Entries that are not a group's (a host's own), or whose circles are all gone, are passed over.
    const auto target = [&entries](qsizetype k) -> TBoardHighlight* {
        THighlightGroup* g = THighlightGroup::groupOf(entries.at(k));
        const QList<TBoardHighlight*> members = g ? g->members() : QList<TBoardHighlight*>();
        return members.isEmpty() ? nullptr : members.first();
    };
    auto k = j;
    do {
        k = (k + step + n) % n;
    } while (!target(k) && k != j);
    const QPointer<TBoardHighlight> next = target(k);
    if (!next)
        return;
    DoneButtonClick();
    if (next)
        next->MenuItemClick(nullptr); // not from a menu entry
}

void TBoardHighlight::PreviousButtonClick()
{
    walk(-1);
}

void TBoardHighlight::NextButtonClick()
{
    walk(1);
}
