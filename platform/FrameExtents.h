#pragma once
// The frame a window manager puts around a top-level window, needed to place and size windows by
// their outer rectangle before the frame exists. Asked from the platform where it can tell
// (X11: _NET_FRAME_EXTENTS, requested with _NET_REQUEST_FRAME_EXTENTS before mapping); otherwise
// the frame of the first framed window of the same kind is reused.

#include <QMargins>

class QWidget;

namespace FrameExtents {

// The frame `window` has, or will get when shown; `known` tells whether it is more than a guess
// of nothing.
QMargins expected(QWidget* window, bool* known = nullptr);

// The frame `window` has now that it is shown, when the platform can tell it yet; remembered for
// windows of its kind.
bool current(QWidget* window, QMargins* margins);

// For tests without a window manager: the frame every window of `window`'s kind gets.
void rememberForKind(const QWidget* window, const QMargins& margins);
void forgetAll();

} // namespace FrameExtents
