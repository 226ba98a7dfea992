/*
 * Computes the hover frame's rectangle beside the pointer within the available area.
 */
#include "mainwindow/HoverPlacement.h"

#include <algorithm>

namespace HoverPlacement {

QRect place(const QRect& area, QPoint pointer, QSize frame, int contentTop) {
    const int rightStart = pointer.x() + kGap;
    const int leftEnd = pointer.x() - kGap;  // the frame's last column
    const int roomRight = std::max(0, area.right() - rightStart + 1);
    const int roomLeft = std::max(0, leftEnd - area.left() + 1);
    const int width = std::min(frame.width(), std::max(roomRight, roomLeft));
    const int height = std::min(frame.height(), area.height());
    // Example: area 0..1279, pointer x 1000, frame 400 wide. roomRight is 1279 - 1020 + 1 = 260
    // and roomLeft is 980 + 1 = 981. The width is 400, which exceeds 260, so the frame goes left
    // with left = 980 - 400 + 1 = 581.
    const bool right = width <= roomRight;
    const int left = right ? rightStart : leftEnd - width + 1;
    // Puts the content's top level with the pointer, pushed up or down only as far as needed to
    // keep the whole height inside the area.
    const int top = std::clamp(pointer.y() - contentTop, area.top(), area.bottom() - height + 1);
    return {left, top, width, height};
}

} // namespace HoverPlacement
