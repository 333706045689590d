/*
 * Draws two stacked arrow buttons and turns presses into steps: a press steps once and starts a
 * timer that, after a first delay, keeps stepping at a shorter interval until release. Every step
 * and every Position write passes through propose, which emits changing for a possible veto, then
 * clamps and emits positionChanged. Min and Max changes clamp the position directly, without
 * asking.
 */
#include "TUpDown.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace {
constexpr int initialRepeatDelayMs = 400;
constexpr int repeatIntervalMs = 100;
} // namespace

TUpDown::TUpDown(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Same size as sizeHint, so an unplaced control already has its natural size.
    resize(15, 25);
    connect(&m_repeatTimer, &QTimer::timeout, this, &TUpDown::repeat);
}

void TUpDown::setMin(int min)
{
    if (min == m_min)
        return;
    m_min = min;
    // Narrowing the range moves the position without a changing signal: from 50 with Min 0,
    // setMax(40) sets 40 and emits positionChanged.
    keepInRange();
}

void TUpDown::setMax(int max)
{
    if (max == m_max)
        return;
    m_max = max;
    keepInRange();
}

void TUpDown::setIncrement(int increment)
{
    if (increment == m_increment)
        return;
    m_increment = increment;
}

void TUpDown::setPosition(int position)
{
    propose(position, TUpDownDirection::updNone);
}

void TUpDown::setThousands(bool on)
{
    if (on == m_thousands)
        return;
    m_thousands = on;
}

void TUpDown::setWrap(bool on)
{
    if (on == m_wrap)
        return;
    m_wrap = on;
}

void TUpDown::keepInRange()
{
    const int position = clamped(m_position);
    if (position == m_position)
        return;
    m_position = position;
    emit positionChanged(m_position);
}

int TUpDown::clamped(int value) const
{
    // A range given upside down (while a form sets Min before Max) clamps nothing yet.
    if (m_min > m_max)
        return value;
    return std::clamp(value, m_min, m_max);
}

void TUpDown::step(bool up)
{
    int proposed = m_position + (up ? m_increment : -m_increment);
    // Wrapping jumps to the far end rather than carrying the remainder: with Min 0, Max 100 and
    // Increment 5, going up from 98 proposes 103, which becomes 0.
    if (m_wrap && m_min <= m_max) {
        if (proposed > m_max)
            proposed = m_min;
        else if (proposed < m_min)
            proposed = m_max;
    }
    propose(proposed, up ? TUpDownDirection::updUp : TUpDownDirection::updDown);
}

void TUpDown::propose(int value, TUpDownDirection direction)
{
    // The first check skips proposals equal to the position; the second catches one that clamps
    // back to it, as 101 at Max 100 does after changing was emitted.
    if (value == m_position)
        return;
    bool allow = true;
    // The proposal travels as the signed 16-bit value of the original control.
    emit changing(static_cast<std::int16_t>(value), direction, allow);
    if (!allow)
        return;
    const int position = clamped(value);
    if (position == m_position)
        return;
    m_position = position;
    emit positionChanged(m_position);
}

QSize TUpDown::sizeHint() const
{
    return {15, 25};
}

QRect TUpDown::arrowRect(Arrow arrow) const
{
    // An odd height gives the extra row to the down arrow: height 25 makes 12 rows above and 13
    // below.
    const int half = height() / 2;
    if (arrow == Arrow::Up)
        return {0, 0, width(), half};
    return {0, half, width(), height() - half};
}

void TUpDown::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (Arrow arrow : {Arrow::Up, Arrow::Down}) {
        QStyleOption option;
        option.initFrom(this);
        option.rect = arrowRect(arrow);
        option.state |= m_pressed == arrow ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
        option.rect.adjust(2, 2, -2, -2);
        style()->drawPrimitive(arrow == Arrow::Up ? QStyle::PE_IndicatorArrowUp
                                                  : QStyle::PE_IndicatorArrowDown,
                               &option, &painter, this);
    }
}

void TUpDown::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = arrowRect(Arrow::Up).contains(event->position().toPoint()) ? Arrow::Up : Arrow::Down;
    update();
    step(m_pressed == Arrow::Up);
    // The first repeat waits the longer delay; repeat then shortens the interval for the rest of
    // the hold.
    m_repeatTimer.start(initialRepeatDelayMs);
}

void TUpDown::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_repeatTimer.stop();
    m_pressed = Arrow::None;
    update();
}

void TUpDown::repeat()
{
    // Stops stepping once the button is up or the control has been disabled while held.
    if (m_pressed == Arrow::None || !isEnabled()) {
        m_repeatTimer.stop();
        return;
    }
    m_repeatTimer.setInterval(repeatIntervalMs);
    step(m_pressed == Arrow::Up);
}
