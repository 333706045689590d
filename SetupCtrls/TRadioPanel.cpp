/*
 * Implements the option panel. Its property setters store a value and emit the change signal only
 * when the value really differs. Radio behaviour runs over the panel's direct TTwoJumper children.
 * moveIntoPopup hands the panel over to its popup once, paintEvent fills the panel and draws an
 * optional one-pixel bevel, and the application's focusChanged signal is turned into entered()
 * whenever the focus arrives from outside the panel.
 */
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
    // Only a widget application has a QApplication instance; with a plain QCoreApplication the
    // cast fails and entered() is never emitted.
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
    if (m_radioEnabled == value)
        return;
    m_radioEnabled = value;
    emit radioEnabledChanged(m_radioEnabled);
}

void TRadioPanel::setLines(const QStringList& value)
{
    if (m_lines == value)
        return;
    m_lines = value;
    emit linesChanged(m_lines);
}

void TRadioPanel::setMemoHeight(int value)
{
    if (m_memoHeight == value)
        return;
    m_memoHeight = value;
    emit memoHeightChanged(m_memoHeight);
}

void TRadioPanel::setFinalAnchors(Anchors::TAnchors value)
{
    if (m_finalAnchors == value)
        return;
    m_finalAnchors = value;
    if (FInPopup)
        Anchors::setAnchors(this, m_finalAnchors);
    emit finalAnchorsChanged(m_finalAnchors);
}

void TRadioPanel::setColor(TColor value)
{
    if (m_color == value)
        return;
    m_color = value;
    emit colorChanged(m_color);
    update(); // repaints the glyphs too, which draw their background in this colour
}

void TRadioPanel::setBevelOuter(TBevelCut value)
{
    if (m_bevelOuter == value)
        return;
    m_bevelOuter = value;
    emit bevelOuterChanged(m_bevelOuter);
    update();
}

void TRadioPanel::JumperClicked(TTwoJumper* jumper)
{
    bool changed = false;
    for (QObject* child : children()) {
        // The exact meta-object is compared, so a subclass of TTwoJumper does not take part, and
        // children() covers direct children only.
        if (child->metaObject() != &TTwoJumper::staticMetaObject)
            continue;
        auto* glyph = static_cast<TTwoJumper*>(child);
        const bool target = glyph == jumper;
        // If the clicked glyph is already the only closed one, changed stays false, the setters
        // run without effect and radioChange is not emitted.
        if (glyph->closed() != target)
            changed = true;
        glyph->setClosed(target);
    }
    if (changed)
        emit radioChange(jumper);
}

void TRadioPanel::moveIntoPopup(QWidget* popup)
{
    // A later call returns at once, so the panel stays in the first popup it was given.
    if (FInPopup)
        return;
    setParent(popup);
    move(0, 0);
    show();
    // The anchors are set after the reparenting and the move, so they are recorded against the
    // panel's place at (0, 0) of the popup.
    Anchors::setAnchors(this, m_finalAnchors);
    FInPopup = true;
}

void TRadioPanel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.fillRect(rect(), toQColor(m_color));
    // For bvNone and bvSpace only the fill is drawn; below 2 pixels the right and bottom lines
    // would fall on the left and top ones.
    if (m_bevelOuter == TBevelCut::bvNone || m_bevelOuter == TBevelCut::bvSpace || width() < 2 ||
        height() < 2)
        return;
    const QColor light = toQColor(clBtnHighlight);
    const QColor dark = toQColor(clBtnShadow);
    const QColor topLeft = m_bevelOuter == TBevelCut::bvRaised ? light : dark;
    const QColor bottomRight = m_bevelOuter == TBevelCut::bvRaised ? dark : light;
    const int r = width() - 1;
    const int b = height() - 1;
    // The bottom and right lines are drawn last, so the corners (0, b) and (r, 0) take the
    // bottom-right colour.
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
    // A null `now` counts as outside. Moves between the panel's own children, and moves that leave
    // the panel, emit nothing.
    if (!holds(now) || holds(old))
        return;
    emit entered();
}
