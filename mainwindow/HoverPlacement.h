#pragma once
// Where the hover box goes: beside the pointer and never under it, so that the pointer stays on
// the grid, and wholly on the screen's free area, frame included.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace HoverPlacement {

// Pixels between the pointer and the box's frame.
inline constexpr int kGap = 20;

// The frame's place for a box whose frame is `frame` big and whose content starts `contentTop`
// below the frame's top: 20 px right of the pointer, or 20 px left of it when the right has no
// room, with its content level with the pointer unless the area's bottom lifts it. A frame wider
// than the room on both sides gets the width of the larger room; one taller than the area gets
// the area's height.
QRect place(const QRect& area, QPoint pointer, QSize frame, int contentTop);

} // namespace HoverPlacement
