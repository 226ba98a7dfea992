// How fast a text box scrolls while a selection is dragged past its view: as Qt's own text boxes.
#include "platform/textbox/AutoScroll.h"

#include <gtest/gtest.h>

namespace {

using platform::autoScrollStep;

TEST(AutoScroll, StepsComeSoonerTheFartherTheMouseIsFromTheView) {
    // A view 246 by 58: its last row of pixels is y = 57.
    const QRect view(0, 0, 246, 58);
    struct Case {
        QPoint mouse;
        int intervalMs;
        int rows;
    };
    const Case cases[] = {
        {{20, 58}, 100, 0},     // on the edge: no row yet
        {{20, 62}, 100, 1},     // within 7 pixels: the slowest
        {{20, 72}, 25, 1},      // 15 pixels past the last row: 4900 / 14²
        {{20, 88}, 5, 1},       // 30 pixels below
        {{20, 128}, 1, 1},      // 70 pixels below
        {{20, 400}, 0, 1},      // farther: a step at every turn of the event loop
        {{20, -15}, 25, -1},    // above
        {{-15, 20}, 25, 0},     // beside it: as fast, but nothing to scroll across
        {{-30, 72}, 5, 1},      // below and beside: the farther of the two
    };
    for (const Case& c : cases) {
        const auto step = autoScrollStep(view, c.mouse);
        ASSERT_TRUE(step.has_value()) << c.mouse.x() << "," << c.mouse.y();
        EXPECT_EQ(step->intervalMs, c.intervalMs) << c.mouse.x() << "," << c.mouse.y();
        EXPECT_EQ(step->rows, c.rows) << c.mouse.x() << "," << c.mouse.y();
    }
    for (const QPoint inside : {QPoint(0, 0), QPoint(245, 57), QPoint(100, 30)})
        EXPECT_FALSE(autoScrollStep(view, inside).has_value()) << inside.x() << "," << inside.y();
}

} // namespace
