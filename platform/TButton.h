/*
 * Declares designer-style properties on top of QPushButton's own text and default flag, with
 * OnClick run on each click.
 */
#pragma once
// Push button. Cancel marks the button that Esc clicks in its form.

#include "Types.h"

#include <QPushButton>

class TButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(bool Cancel READ cancel WRITE setCancel)
    Q_PROPERTY(bool Default READ isDefaultButton WRITE setDefaultButton)
    Q_PROPERTY(TNotifyEvent OnClick READ onClick WRITE setOnClick)

public:
    explicit TButton(QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption);
    bool cancel() const { return m_cancel; }
    void setCancel(bool cancel);
    bool isDefaultButton() const { return isDefault(); }
    void setDefaultButton(bool on);

    // Public so that callers can assign it directly; the property accessors below copy it.
    TNotifyEvent OnClick;
    TNotifyEvent onClick() const { return OnClick; }
    void setOnClick(const TNotifyEvent& handler) { OnClick = handler; }

private:
    bool m_cancel = false;
};
