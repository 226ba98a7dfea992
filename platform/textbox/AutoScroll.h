#pragma once
// How a text box scrolls while a selection is dragged past the edge of its view, as Qt's own text
// boxes do: a row a step, the steps coming sooner the farther the mouse is from the view.
#include <QPoint>
#include <QRect>

#include <optional>

namespace platform {

struct AutoScrollStep {
    // Until the next step.
    int intervalMs = 0;
    // -1 a row up, 1 a row down, 0 none (the mouse is beside the view, not above or below it).
    int rows = 0;
};

// The step for the mouse at `mouse` (in the view's coordinates); none while it is in the view.
std::optional<AutoScrollStep> autoScrollStep(const QRect& view, const QPoint& mouse);

// Until the first step, once the mouse leaves the view.
constexpr int kAutoScrollFirstMs = 100;

} // namespace platform
