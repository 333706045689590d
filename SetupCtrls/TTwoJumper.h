#pragma once
// A two-pin jumper header drawn exactly as it must be set: open (two pins on their base) or
// closed (a cap over both pins). The picture is always drawn in one canonical layout, pins side
// by side along the long side, then turned by Orientation and copied to the screen in one block.
// It is a checkable button (checked = Closed = a cap fitted) without focus, so screen readers and
// tests reach it like any button. A click toggles the glyph; inside a TRadioPanel with RadioEnabled
// the panel also makes its glyphs behave like radio buttons. Both happen in nextCheckState(), so
// clicked(), the OnClick event, sees the state after them.

#include "Types.h"

#include <QAbstractButton>
#include <QImage>
#include <QString>
#include <cstdint>

class TTwoJumper : public QAbstractButton {
    Q_OBJECT
public:
    enum TOrientationType : std::uint8_t { otUp, otDown, otLeft, otRight };
    Q_ENUM(TOrientationType)
    enum class TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBorderStyle)

private:
    Q_PROPERTY(bool Closed READ closed WRITE setClosed NOTIFY closedChanged)
    Q_PROPERTY(quint32 BaseColor READ baseColor WRITE setBaseColor)
    Q_PROPERTY(quint32 PinColor READ pinColor WRITE setPinColor)
    Q_PROPERTY(quint32 JumperColor READ jumperColor WRITE setJumperColor)
    Q_PROPERTY(TOrientationType Orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(TBorderStyle BorderStyle READ borderStyle WRITE setBorderStyle)

public:
    explicit TTwoJumper(QWidget* parent = nullptr);

    bool closed() const { return isChecked(); }
    void setClosed(bool value);
    TColor baseColor() const { return m_baseColor; }
    void setBaseColor(TColor value);
    TColor pinColor() const { return m_pinColor; }
    void setPinColor(TColor value);
    TColor jumperColor() const { return m_jumperColor; }
    void setJumperColor(TColor value);
    TOrientationType orientation() const { return m_orientation; }
    void setOrientation(TOrientationType value);
    TBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle value);

    // The turned picture of the last paint and whether a paint has happened (for tests).
    const QImage& outImage() const { return FOutBitmap; }
    bool paintedOnce() const { return FPaintedOnce; }

signals:
    void closedChanged(bool closed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The click behaviour: the toggle, then the panel's radio handling.
    void nextCheckState() override;

private:
    void drawCanonical(int dw, int dh);
    void turnInto(int dw, int dh);
    TColor backgroundColor() const;

    TColor m_baseColor = clGray;
    TColor m_pinColor = clYellow;
    TColor m_jumperColor = clMaroon;
    TOrientationType m_orientation = otUp;
    TBorderStyle m_borderStyle = TBorderStyle::bsSingle;

    QImage FDrawBitmap;
    QImage FOutBitmap;
    bool FAxisChanged = false;
    bool FPaintedOnce = false;
    QString m_autoName; // the accessible name taken from the object name, until set otherwise
};
