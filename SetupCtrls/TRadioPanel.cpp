#include "TRadioPanel.h"

#include "TTwoJumper.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

namespace {

inline constexpr TColor clBtnShadow = 0x80000010;
inline constexpr TColor clBtnHighlight = 0x80000014;

} // namespace

TRadioPanel::TRadioPanel(QWidget* parent) : QWidget(parent)
{
    resize(194, 100);
    // Explicitly hidden, so that showing the form does not show the panel.
    setVisible(false);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, &TRadioPanel::focusMoved);
}

TRadioPanel::~TRadioPanel()
{
    // Destroying the children below may move the focus; this panel must not hear of it then.
    if (QCoreApplication* app = QCoreApplication::instance())
        disconnect(app, nullptr, this, nullptr);
}

void TRadioPanel::setRadioEnabled(bool value)
{
    if (FRadioEnabled == value)
        return;
    FRadioEnabled = value;
    emit radioEnabledChanged(FRadioEnabled);
}

void TRadioPanel::setLines(const QStringList& value)
{
    if (FLines == value)
        return;
    FLines = value;
    emit linesChanged(FLines);
}

void TRadioPanel::setMemoHeight(int value)
{
    if (FMemoHeight == value)
        return;
    FMemoHeight = value;
    emit memoHeightChanged(FMemoHeight);
}

void TRadioPanel::setFinalAnchors(Anchors::TAnchors value)
{
    if (FFinalAnchors == value)
        return;
    FFinalAnchors = value;
    if (FInPopup)
        Anchors::setAnchors(this, FFinalAnchors);
    emit finalAnchorsChanged(FFinalAnchors);
}

void TRadioPanel::setColor(TColor value)
{
    if (FColor == value)
        return;
    FColor = value;
    emit colorChanged(FColor);
    update(); // repaints the glyphs too, which draw their background in this colour
}

void TRadioPanel::setBevelOuter(TBevelCut value)
{
    if (FBevelOuter == value)
        return;
    FBevelOuter = value;
    emit bevelOuterChanged(FBevelOuter);
    update();
}

void TRadioPanel::JumperClicked(TTwoJumper* jumper)
{
    bool changed = false;
    for (QObject* child : children()) {
        if (child->metaObject() != &TTwoJumper::staticMetaObject)
            continue;
        auto* glyph = static_cast<TTwoJumper*>(child);
        const bool target = glyph == jumper;
        if (glyph->closed() != target)
            changed = true;
        glyph->setClosed(target);
    }
    if (changed)
        emit radioChange(jumper);
}

void TRadioPanel::moveIntoPopup(QWidget* popup)
{
    if (FInPopup)
        return;
    setParent(popup);
    move(0, 0);
    show();
    Anchors::setAnchors(this, FFinalAnchors);
    FInPopup = true;
}

void TRadioPanel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.fillRect(rect(), toQColor(FColor));
    if (FBevelOuter == bvNone || FBevelOuter == bvSpace || width() < 2 || height() < 2)
        return;
    const QColor light = toQColor(clBtnHighlight);
    const QColor dark = toQColor(clBtnShadow);
    const QColor topLeft = FBevelOuter == bvRaised ? light : dark;
    const QColor bottomRight = FBevelOuter == bvRaised ? dark : light;
    const int r = width() - 1;
    const int b = height() - 1;
    p.fillRect(0, 0, width(), 1, topLeft);
    p.fillRect(0, 0, 1, height(), topLeft);
    p.fillRect(0, b, width(), 1, bottomRight);
    p.fillRect(r, 0, 1, height(), bottomRight);
}

bool TRadioPanel::holds(const QWidget* widget) const
{
    return widget != nullptr && (widget == this || isAncestorOf(widget));
}

void TRadioPanel::focusMoved(QWidget* old, QWidget* now)
{
    if (!holds(now) || holds(old))
        return;
    emit entered();
}
