/*
 * Gives the line edit a base colour, held in m_color and applied through its palette, runs
 * OnChange on each text change, and sends every key through OnKeyDown first. keyPressEvent
 * translates the Qt key with virtualKey, lets the handler rewrite the code, and passes the event
 * on to QLineEdit unless the handler cleared the code.
 */
#include "TEdit.h"

#include "Application.h"

#include <QKeyEvent>
#include <QPalette>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    // The palette is set at construction too, so clWindow shows before setColor is ever called.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, toQColor(m_color));
    setPalette(palette);
    connect(this, &QLineEdit::textChanged, this, [this] { invokeGuarded(OnChange, this); });
}

void TEdit::setEditText(const QString& text)
{
    if (text == this->text())
        return;
    setText(text);
}

void TEdit::setReadOnlyState(bool readOnly)
{
    if (readOnly == isReadOnly())
        return;
    setReadOnly(readOnly);
}

void TEdit::setColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, toQColor(color));
    setPalette(palette);
}

std::uint16_t TEdit::virtualKey(int qtKey)
{
    // Letters and digits need no table, e.g. Qt::Key_A is 0x41.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return static_cast<std::uint16_t>(qtKey); // same codes as upper-case ASCII
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    default:
        return 0;
    }
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown) {
        std::uint16_t key = virtualKey(event->key());
        const std::uint16_t original = key;
        const Qt::KeyboardModifiers shift = event->modifiers();
        const TKeyEvent handler = OnKeyDown; // the handler may replace itself
        // When guarded returns false, the key is dropped without reaching the edit.
        if (!Application::guarded([&] { handler(this, key, shift); }))
            return;
        // A handler that clears a real key swallows it.
        if (key == 0 && original != 0) {
            event->accept();
            return;
        }
    }
    // A key with no code here stays 0 and so can never be swallowed by the handler; it reaches the
    // edit unless guarded returned false.
    QLineEdit::keyPressEvent(event);
}
