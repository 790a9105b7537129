#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace zerandi {

// The widths of the frame the window manager draws around a shown window,
// as it states them (_NET_FRAME_EXTENTS under X11), or as the toolkit knows
// them where no window manager states them; none while it has not framed
// the window yet.
std::optional<QMargins> FrameWidths(const QWidget& window);

}  // namespace zerandi
