#include "platform/textbox/AutoScroll.h"

#include <algorithm>

namespace platform {

std::optional<AutoScrollStep> autoScrollStep(const QRect& view, const QPoint& mouse) {
    // How far the mouse is past the nearer edge, across or down.
    const int down = std::max(mouse.y() - view.top(), view.bottom() - mouse.y()) - view.height();
    const int across = std::max(mouse.x() - view.left(), view.right() - mouse.x()) - view.width();
    const int distance = std::max(down, across);
    if (distance < 0) return std::nullopt;
    // A step every 4900 / d² ms at d pixels: 100 ms near the edge, every millisecond 70 pixels out.
    const int d = std::max(distance, 7);
    AutoScrollStep step;
    step.intervalMs = 4900 / (d * d);
    if (down > 0) step.rows = mouse.y() < view.center().y() ? -1 : 1;
    return step;
}

} // namespace platform
