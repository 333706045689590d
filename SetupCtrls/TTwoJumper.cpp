#include "TTwoJumper.h"

#include "TRadioPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// Nearest integer, halves to even (the default floating-point rounding mode).
int roundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

bool isVertical(TTwoJumper::TOrientationType o)
{
    return o == TTwoJumper::otLeft || o == TTwoJumper::otRight;
}

// A filled shape in the half-open box (x1, y1)-(x2, y2) whose corners are rounded by an ellipse
// of radii rx, ry: zero radii give a rectangle, half the box an ellipse. A pixel belongs to the
// shape when its centre does, which keeps the shape symmetric in its box.
struct Shape {
    int x1, y1, x2, y2;
    double rx = 0;
    double ry = 0;

    bool contains(int px, int py) const
    {
        if (px < x1 || px >= x2 || py < y1 || py >= y2)
            return false;
        const double cx = px + 0.5;
        const double cy = py + 0.5;
        const double dx = cx < x1 + rx ? cx - (x1 + rx) : (cx > x2 - rx ? cx - (x2 - rx) : 0.0);
        const double dy = cy < y1 + ry ? cy - (y1 + ry) : (cy > y2 - ry ? cy - (y2 - ry) : 0.0);
        if (dx == 0.0 || dy == 0.0)
            return true;
        return (dx / rx) * (dx / rx) + (dy / ry) * (dy / ry) <= 1.0;
    }
};

// Fills the shape; its outline, the pixels of the shape next to a pixel outside it, is one pixel
// wide and lies inside the box.
void drawShape(QImage& image, const Shape& s, QRgb outline, QRgb fill)
{
    const int x1 = std::max(s.x1, 0);
    const int y1 = std::max(s.y1, 0);
    const int x2 = std::min(s.x2, image.width());
    const int y2 = std::min(s.y2, image.height());
    for (int y = y1; y < y2; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = x1; x < x2; ++x) {
            if (!s.contains(x, y))
                continue;
            const bool edge = !s.contains(x - 1, y) || !s.contains(x + 1, y) || !s.contains(x, y - 1) ||
                              !s.contains(x, y + 1);
            line[x] = edge ? outline : fill;
        }
    }
}

// Qt's own interface for buttons toggles a checkable button without clicking it, which would
// change the glyph behind the form's back: here a screen reader's toggle is a click, as a mouse
// click is, so the radio handling and clicked() follow.
class JumperAccessible : public QAccessibleWidget {
public:
    explicit JumperAccessible(TTwoJumper* glyph) : QAccessibleWidget(glyph, QAccessible::CheckBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = glyph()->closed();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == toggleAction())
            glyph()->click(); // does nothing when disabled
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    TTwoJumper* glyph() const { return static_cast<TTwoJumper*>(widget()); }
};

QAccessibleInterface* jumperAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TTwoJumper") && object != nullptr && object->isWidgetType())
        return new JumperAccessible(static_cast<TTwoJumper*>(object));
    return nullptr;
}

} // namespace

TTwoJumper::TTwoJumper(QWidget* parent) : QAbstractButton(parent)
{
    static std::once_flag factoryInstalled;
    std::call_once(factoryInstalled, [] { QAccessible::installFactory(jumperAccessibleFactory); });
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    resize(34, 18);
    connect(this, &QAbstractButton::toggled, this, &TTwoJumper::closedChanged);
    // Screen readers name the glyph after its component until the form gives it the jumper's
    // label on the card.
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        if (accessibleName().isEmpty() || accessibleName() == m_autoName)
            setAccessibleName(name);
        m_autoName = name;
    });
}

void TTwoJumper::setClosed(bool value)
{
    if (isChecked() == value)
        return;
    setChecked(value); // repaints and emits closedChanged
}

void TTwoJumper::setBaseColor(TColor value)
{
    if (m_baseColor == value)
        return;
    m_baseColor = value;
    update();
}

void TTwoJumper::setPinColor(TColor value)
{
    if (m_pinColor == value)
        return;
    m_pinColor = value;
    update();
}

void TTwoJumper::setJumperColor(TColor value)
{
    if (m_jumperColor == value)
        return;
    m_jumperColor = value;
    update();
}

void TTwoJumper::setOrientation(TOrientationType value)
{
    if (m_orientation == value)
        return;
    if (isVertical(m_orientation) != isVertical(value))
        FAxisChanged = true;
    m_orientation = value;
    update();
}

void TTwoJumper::setBorderStyle(TBorderStyle value)
{
    if (m_borderStyle == value)
        return;
    m_borderStyle = value;
    update();
}

void TTwoJumper::nextCheckState()
{
    setChecked(!isChecked());
    QWidget* parent = parentWidget();
    if (parent != nullptr && parent->metaObject() == &TRadioPanel::staticMetaObject) {
        auto* panel = static_cast<TRadioPanel*>(parent);
        if (panel->radioEnabled())
            panel->JumperClicked(this);
    }
}

void TTwoJumper::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is no press (a button would take it as one), so its
    // release completes no second click.
    event->accept();
}

TColor TTwoJumper::backgroundColor() const
{
    const QWidget* parent = parentWidget();
    if (parent != nullptr && parent->metaObject() == &TRadioPanel::staticMetaObject)
        return static_cast<const TRadioPanel*>(parent)->color();
    return clBtnFace;
}

void TTwoJumper::drawCanonical(int dw, int dh)
{
    if (FDrawBitmap.width() != dw || FDrawBitmap.height() != dh)
        FDrawBitmap = QImage(dw, dh, QImage::Format_RGB32);

    FDrawBitmap.fill(toQColor(backgroundColor()));

    const bool capFitted = closed();
    const QRgb fill = toQColor(capFitted ? m_jumperColor : m_baseColor).rgb();
    const QRgb outline = m_borderStyle == TBorderStyle::bsSingle ? toQColor(clBlack).rgb() : fill;
    if (capFitted) {
        drawShape(FDrawBitmap, Shape{0, 0, dw, dh}, outline, fill);
    } else {
        const double corner = (dh / 2) / 2.0; // radius of a corner ellipse DH div 2 across
        drawShape(FDrawBitmap, Shape{1, 1, dw - 1, dh - 1, corner, corner}, outline, fill);
    }

    const int a = roundHalfEven(dw / 3.5);
    const int p = a + 1;
    const int r = std::min(a / 3, roundHalfEven(dh / 4.0));
    const int cy = dh / 2;
    const QRgb pin = toQColor(m_pinColor).rgb();
    drawShape(FDrawBitmap, Shape{p - r, cy - r, p + r, cy + r, double(r), double(r)}, pin, pin);
    drawShape(FDrawBitmap, Shape{dw - p - r, cy - r, dw - p + r, cy + r, double(r), double(r)}, pin, pin);
}

void TTwoJumper::turnInto(int dw, int dh)
{
    const bool vertical = isVertical(m_orientation);
    const int ow = vertical ? dh : dw;
    const int oh = vertical ? dw : dh;
    if (FOutBitmap.width() != ow || FOutBitmap.height() != oh)
        FOutBitmap = QImage(ow, oh, QImage::Format_RGB32);

    for (int y = 0; y < dh; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(FDrawBitmap.constScanLine(y));
        for (int x = 0; x < dw; ++x) {
            int tx = x;
            int ty = y;
            switch (m_orientation) {
            case otUp:
                break;
            case otDown:
                tx = dw - 1 - x;
                ty = dh - 1 - y;
                break;
            case otLeft:
                tx = y;
                ty = dw - 1 - x;
                break;
            case otRight:
                tx = dh - 1 - y;
                ty = x;
                break;
            }
            reinterpret_cast<QRgb*>(FOutBitmap.scanLine(ty))[tx] = src[x];
        }
    }
}

void TTwoJumper::paintEvent(QPaintEvent* /*event*/)
{
    const bool vertical = isVertical(m_orientation);
    const int dw = vertical ? height() : width();
    const int dh = vertical ? width() : height();
    if (dw <= 0 || dh <= 0)
        return;

    drawCanonical(dw, dh);
    turnInto(dw, dh);

    if (FAxisChanged) {
        FAxisChanged = false;
        // A glyph built from a form file keeps its stored size; later the turn swaps the sides.
        if (FPaintedOnce)
            resize(height(), width());
    }

    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), FOutBitmap, QRect(0, 0, width(), height()));
    FPaintedOnce = true;
}
