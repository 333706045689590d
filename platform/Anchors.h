#pragma once
// Anchor sides of a control: which edges of its parent it keeps its distance to when the parent
// is resized. A control anchored to neither side of an axis keeps its centre at the same fraction
// of the parent's size on that axis.

#include <QObject>

class QWidget;

namespace Anchors {
Q_NAMESPACE

enum class TAnchorKind { akLeft = 0x1, akTop = 0x2, akRight = 0x4, akBottom = 0x8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_FLAG_NS(TAnchors)

// Records the control's place relative to its parent's current size and follows later resizes
// of the parent accordingly. Calling it again re-records from the present geometry.
void setAnchors(QWidget* control, TAnchors anchors);
TAnchors anchors(const QWidget* control); // [akLeft, akTop] unless set

} // namespace Anchors

Q_DECLARE_OPERATORS_FOR_FLAGS(Anchors::TAnchors)
