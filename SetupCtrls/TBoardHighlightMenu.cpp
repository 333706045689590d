// The circles' entries in the board image's main menu, and the walk through them that the
// popups' Previous and Next buttons take.

#include "TBoardHighlight.h"

#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPopupForm.h"

#include <QStringList>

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

} // namespace

TMenuItem* TBoardHighlight::findMenuItem(QList<TMenuItem*>* siblings) const
{
    if (!FBoardMenu)
        return nullptr;
    const QString caption = kindMenu(FHighlightType).caption;
    const auto top = FBoardMenu->items();
    for (TMenuItem* kindItem : top) {
        if (kindItem->caption() != caption)
            continue;
        const auto entries = kindItem->items();
        for (TMenuItem* entry : entries) {
            if (entry->caption() == FTitle) {
                if (siblings)
                    *siblings = entries;
                return entry;
            }
        }
    }
    return nullptr;
}

void TBoardHighlight::RegisterInMenu()
{
    TMainMenu* menu = FBoardMenu;
    if (!menu)
        return;
    const KindMenu kind = kindMenu(FHighlightType);
    // Items belong to the menu's owner, the form.
    QObject* owner = menu->window();

    const auto addCircleItem = [this, owner](TMenuItem* kindItem) {
        auto* item = new TMenuItem(owner);
        item->setObjectName(uniqueName(owner, FNameBase));
        item->setCaption(FTitle);
        item->OnClick = [circle = QPointer<TBoardHighlight>(this)](QObject* sender) {
            if (circle)
                circle->MenuItemClick(sender);
        };
        kindItem->add(item);
    };

    const QList<TMenuItem*> top = menu->items();
    for (TMenuItem* kindItem : top) {
        if (kindItem->caption() != kind.caption)
            continue;
        const auto entries = kindItem->items();
        for (const TMenuItem* entry : entries) {
            if (entry->caption() == FTitle)
                return;
        }
        if (!FTitle.isEmpty())
            addCircleItem(kindItem);
        return;
    }

    auto* kindItem = new TMenuItem(owner);
    kindItem->setObjectName(uniqueName(owner, kind.stem));
    kindItem->setCaption(kind.caption);
    int index = int(top.size());
    for (int i = 0; i < top.size(); ++i) {
        if (kind.before.contains(top.at(i)->caption())) {
            index = i;
            break;
        }
    }
    menu->insert(index, kindItem);
    if (!FTitle.isEmpty())
        addCircleItem(kindItem);
}

void TBoardHighlight::SetMenuChecked(bool value)
{
    if (TMenuItem* item = findMenuItem(nullptr))
        item->setCheckedState(value);
}

void TBoardHighlight::MenuItemClick(QObject* sender)
{
    const auto* item = qobject_cast<TMenuItem*>(sender);
    if (item && item->checkedState()) {
        if (FPopup) {
            FPopup->close();
            return;
        }
        const auto members = guardedGroup();
        for (const QPointer<TBoardHighlight>& member : members) {
            if (member && member->FPopup)
                member->MenuItemClick(sender);
        }
        return;
    }
    mouseEnterNotify(0);
    PinPopup();
    mouseLeaveNotify(0);
}

void TBoardHighlight::walk(int step)
{
    QList<TMenuItem*> entries;
    TMenuItem* current = findMenuItem(&entries);
    if (!current)
        return;
    const auto n = entries.size();
    const auto j = entries.indexOf(current);
    // An entry that a host put there without a click handler is passed over.
    auto k = j;
    do {
        k = (k + step + n) % n;
    } while (!entries.at(k)->OnClick && k != j);
    const TNotifyEvent handler = entries.at(k)->OnClick;
    if (!handler)
        return;
    if (FPopup)
        FPopup->close();
    invokeGuarded(handler, this);
}

void TBoardHighlight::PreviousButtonClick()
{
    walk(-1);
}

void TBoardHighlight::NextButtonClick()
{
    walk(1);
}
