#pragma once
// Announces each key pressed in a widget before the widget handles it: Qt's widgets have no
// signal for that. The relay is a child of the widget it watches (sender()->parent() in a slot).
// A slot that accepts the event swallows the key; otherwise the widget gets it as usual.

#include <QObject>

class QKeyEvent;
class QWidget;

class KeyDownRelay : public QObject {
    Q_OBJECT

public:
    explicit KeyDownRelay(QWidget* watched);

    // The widget's relay, made on first use; *made (if given) tells whether this call made it.
    static KeyDownRelay* of(QWidget* widget, bool* made = nullptr);

signals:
    void keyDown(QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
