#pragma once

// What the X server says of a window's frame margins, for the placement that waits for them.

#include <QEvent>

namespace toolkit {

/// Held by a window whose frame is still to be met once the window system's frame margins
/// are known: the frame asked for, in pixels.
constexpr char PendingFrameProperty[] = "vbPendingFrame";
/// Posted to such a window after every property change of its client window.
extern const QEvent::Type FrameMarginsChanged;
/// Starts the watch on X11, once; elsewhere nothing is watched.
void watchFrameExtents();

} // namespace toolkit
