#pragma once
// One-line edit. OnChange follows every change of the text (typed or set from code); OnKeyDown
// sees each key as a Windows virtual key code before the edit processes it.

#include "Types.h"

#include <QLineEdit>
#include <cstdint>

class QKeyEvent;

class TEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setEditText)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnlyState)
    Q_PROPERTY(quint32 Color READ color WRITE setColor)
    Q_PROPERTY(TNotifyEvent OnChange READ onChange WRITE setOnChange)
    Q_PROPERTY(TKeyEvent OnKeyDown READ onKeyDown WRITE setOnKeyDown)

public:
    explicit TEdit(QWidget* parent = nullptr);

    void setEditText(const QString& text);
    void setReadOnlyState(bool readOnly);
    TColor color() const { return m_color; }
    void setColor(TColor color);

    // The virtual key code of a Qt key, 0 for keys without one here.
    static std::uint16_t virtualKey(int qtKey);

    TNotifyEvent OnChange;
    TNotifyEvent onChange() const { return OnChange; }
    void setOnChange(const TNotifyEvent& handler) { OnChange = handler; }
    TKeyEvent OnKeyDown;
    TKeyEvent onKeyDown() const { return OnKeyDown; }
    void setOnKeyDown(const TKeyEvent& handler) { OnKeyDown = handler; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TColor m_color = clWindow;
};
