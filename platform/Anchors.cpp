/*
 * Keeps anchored controls in place as their parent is resized. setAnchors records the control's
 * geometry and the parent's size in an event filter that belongs to the parent. Each later Resize
 * of the parent recomputes every recorded child from that first record, not from the previous
 * resize, so rounding does not add up over many resizes. Left plus top is the default and drops
 * the record. The anchor set is also stored as a widget property, so anchors() can answer without
 * the filter.
 */
#include "Anchors.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cmath>

namespace Anchors {
using enum TAnchorKind;
namespace {

struct Placement {
    TAnchors anchors;
    QRect rect;   // the control's geometry when recorded
    QSize parent; // the parent's size then
};

// One filter per parent widget; it keeps the placements of that parent's anchored children.
class AnchorFilter : public QObject {
public:
    explicit AnchorFilter(QWidget* parent) : QObject(parent) { parent->installEventFilter(this); }

    QHash<QWidget*, Placement> placements;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            auto* parent = static_cast<QWidget*>(watched);
            for (auto it = placements.begin(); it != placements.end(); ++it) {
                // Only children still under this parent are placed.
                if (it.key()->parentWidget() == parent)
                    it.key()->setGeometry(place(it.value(), parent->size()));
            }
        }
        // Returning false lets the resize still reach the parent itself.
        return false;
    }

    // With both sides, the position stays and the length grows by the parent's growth, never below
    // zero. With the far side only, the control shifts by that growth; with the near side only, it
    // stays. With neither side, the centre is scaled: pos 40, len 20 and a parent going from 200
    // to 300 move the centre from 50 to 75, giving pos 65.
    static int axis(int pos, int len, int oldParent, int newParent, bool nearSide, bool farSide, int* newLen)
    {
        *newLen = len;
        if (nearSide && farSide) {
            *newLen = std::max(0, len + newParent - oldParent);
            return pos;
        }
        if (farSide)
            return pos + newParent - oldParent;
        if (nearSide)
            return pos;
        // A parent recorded with no size leaves the control where it was instead of dividing by
        // zero.
        if (oldParent <= 0)
            return pos;
        const double centre = pos + len / 2.0;
        return static_cast<int>(std::lround(centre * newParent / oldParent - len / 2.0));
    }

    static QRect place(const Placement& p, QSize now)
    {
        int w = 0;
        int h = 0;
        const int x = axis(p.rect.x(), p.rect.width(), p.parent.width(), now.width(), p.anchors & akLeft,
                           p.anchors & akRight, &w);
        const int y = axis(p.rect.y(), p.rect.height(), p.parent.height(), now.height(), p.anchors & akTop,
                           p.anchors & akBottom, &h);
        return {x, y, w, h};
    }
};

AnchorFilter* filterOf(QWidget* parent, bool create)
{
    // The filter is looked up among the parent's children, so a parent gets a new one only when it
    // has none.
    for (QObject* child : parent->children()) {
        if (auto* f = dynamic_cast<AnchorFilter*>(child))
            return f;
    }
    return create ? new AnchorFilter(parent) : nullptr;
}

} // namespace

void setAnchors(QWidget* control, TAnchors anchors)
{
    control->setProperty("_anchors", QVariant::fromValue(static_cast<int>(anchors)));
    QWidget* parent = control->parentWidget();
    if (!parent)
        return;
    AnchorFilter* filter = filterOf(parent, true);
    // Default anchors need no following, so any earlier record is dropped.
    if (anchors == TAnchors(akLeft | akTop)) {
        filter->placements.remove(control);
        return;
    }
    filter->placements.insert(control, Placement{anchors, control->geometry(), parent->size()});
    // Dropping the record when the control is destroyed keeps the hash from holding a dead key.
    QObject::connect(control, &QObject::destroyed, filter,
                     [filter, control] { filter->placements.remove(control); });
}

TAnchors anchors(const QWidget* control)
{
    const QVariant v = control->property("_anchors");
    return v.isValid() ? TAnchors(v.toInt()) : TAnchors(akLeft | akTop);
}

} // namespace Anchors
