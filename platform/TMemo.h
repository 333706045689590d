/*
 * Declares the memo's Qt properties; ReadOnly and WordWrap read the base class's state, while
 * ScrollBars and Color are kept in members.
 */
#pragma once
// Multi-line plain text view; Lines holds one entry per line.

#include "Types.h"

#include <QPlainTextEdit>
#include <QStringList>

class TMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QStringList Lines READ lines WRITE setLines)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnlyState)
    Q_PROPERTY(bool WordWrap READ wordWrap WRITE setWordWrap)
    Q_PROPERTY(TScrollStyle ScrollBars READ scrollBars WRITE setScrollBars)
    Q_PROPERTY(quint32 Color READ color WRITE setColor)

public:
    // ssBoth turns both bars on and ssNone both off; no value leaves them to appear as needed.
    enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
    Q_ENUM(TScrollStyle)

    explicit TMemo(QWidget* parent = nullptr);

    QStringList lines() const;
    void setLines(const QStringList& lines);
    void setReadOnlyState(bool readOnly);
    // Any wrap mode other than NoWrap counts as on, though setWordWrap only ever picks
    // WidgetWidth.
    bool wordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }
    void setWordWrap(bool on);
    TScrollStyle scrollBars() const { return m_scrollBars; }
    void setScrollBars(TScrollStyle style);
    TColor color() const { return m_color; }
    void setColor(TColor color);

private:
    TScrollStyle m_scrollBars = ssNone;
    TColor m_color = clWindow;
};
