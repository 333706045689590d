#pragma once
// A two-pin jumper header drawn exactly as it must be set: open (two pins on their base) or
// closed (a cap over both pins). The picture is always drawn in one canonical layout, pins side
// by side along the long side, then turned by Orientation and copied to the screen in one block.
// A click toggles the glyph; inside a TRadioPanel with RadioEnabled the panel also makes its
// glyphs behave like radio buttons.

#include "Types.h"

#include <QImage>
#include <QWidget>
#include <cstdint>

class TTwoJumper : public QWidget {
    Q_OBJECT
public:
    enum TOrientationType : std::uint8_t { otUp, otDown, otLeft, otRight };
    Q_ENUM(TOrientationType)
    enum TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBorderStyle)

private:
    Q_PROPERTY(bool Closed READ closed WRITE setClosed)
    Q_PROPERTY(quint32 BaseColor READ baseColor WRITE setBaseColor)
    Q_PROPERTY(quint32 PinColor READ pinColor WRITE setPinColor)
    Q_PROPERTY(quint32 JumperColor READ jumperColor WRITE setJumperColor)
    Q_PROPERTY(TOrientationType Orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(TBorderStyle BorderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(TNotifyEvent OnClick READ onClick WRITE setOnClick)

public:
    explicit TTwoJumper(QWidget* parent = nullptr);

    bool closed() const { return FClosed; }
    void setClosed(bool value);
    TColor baseColor() const { return FBaseColor; }
    void setBaseColor(TColor value);
    TColor pinColor() const { return FPinColor; }
    void setPinColor(TColor value);
    TColor jumperColor() const { return FJumperColor; }
    void setJumperColor(TColor value);
    TOrientationType orientation() const { return FOrientation; }
    void setOrientation(TOrientationType value);
    TBorderStyle borderStyle() const { return FBorderStyle; }
    void setBorderStyle(TBorderStyle value);

    // Raised after every click, after the toggle and the panel's radio handling.
    TNotifyEvent OnClick;
    TNotifyEvent onClick() const { return OnClick; }
    void setOnClick(const TNotifyEvent& handler) { OnClick = handler; }

    // The click behaviour, as run by a left-button click on the enabled glyph.
    void click();

    // The turned picture of the last paint and whether a paint has happened (for tests).
    const QImage& outImage() const { return FOutBitmap; }
    bool paintedOnce() const { return FPaintedOnce; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void drawCanonical(int dw, int dh);
    void turnInto(int dw, int dh);
    TColor backgroundColor() const;

    bool FClosed = false;
    TColor FBaseColor = clGray;
    TColor FPinColor = clYellow;
    TColor FJumperColor = clMaroon;
    TOrientationType FOrientation = otUp;
    TBorderStyle FBorderStyle = bsSingle;

    QImage FDrawBitmap;
    QImage FOutBitmap;
    bool FAxisChanged = false;
    bool FPaintedOnce = false;
    bool FLeftPressed = false; // a left press started here and may still become a click
};
