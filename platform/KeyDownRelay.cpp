/*
 * Relays each key press reaching one widget as a keyDown signal before the widget sees it: of()
 * reuses the relay among its direct children or makes one, and a receiver that accepts the event
 * keeps it from the widget.
 */
#include "KeyDownRelay.h"

#include <QKeyEvent>
#include <QWidget>

KeyDownRelay::KeyDownRelay(QWidget* watched) : QObject(watched)
{
    setObjectName(QStringLiteral("keyDownRelay"));
    watched->installEventFilter(this);
}

KeyDownRelay* KeyDownRelay::of(QWidget* widget, bool* made)
{
    auto* relay = widget->findChild<KeyDownRelay*>(QString(), Qt::FindDirectChildrenOnly);
    if (made)
        *made = relay == nullptr;
    return relay ? relay : new KeyDownRelay(widget);
}

bool KeyDownRelay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != parent() || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Ignored first, so that only a receiver's accept marks the press as taken.
    key->ignore();
    emit keyDown(key);
    if (key->isAccepted())
        return true;
    key->accept(); // the widget decides for itself, as Qt delivers a key event accepted
    return false;
}
