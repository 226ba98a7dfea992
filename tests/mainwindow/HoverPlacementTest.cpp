// Where the hover box goes, for given free areas, pointers and box sizes.
#include "mainwindow/HoverPlacement.h"

#include "support/PrintQString.h"

#include <QDebug>
#include <gtest/gtest.h>

namespace {

// Prints the rectangle through QDebug into a std::string, so a failed expectation shows the
// rectangle actually placed.
std::string text(const QRect& r) {
    QString s;
    QDebug(&s) << r;
    return s.toStdString();
}

} // namespace

// Every expected top is the pointer's y minus 25, moved into the area when it would leave it. For
// example, pointer y 880 with a 200-px box gives 855, whose bottom would pass 900, so the box is
// lifted to 700. A box goes right of the pointer only while its whole width fits. At x 1266 it
// spans 1286 to 1599, and at x 1267 it would end at 1600, so it flips left to end at 1247 and
// start at 934.
TEST(HoverPlacement, BesideThePointerAndWhollyInTheFreeArea) {
    const QRect screen(0, 0, 1600, 900);
    const QRect belowAPanel(0, 30, 1600, 870);
    const QRect secondScreen(1600, 0, 1280, 1024);
    struct Case {
        const char* name;
        QRect area;
        QPoint pointer;
        QSize frame;
        QRect expected;
    } cases[] = {
        {"right of the pointer, content level with it", screen, {500, 300}, {314, 100}, {520, 275, 314, 100}},
        {"just room on the right", screen, {1266, 300}, {314, 100}, {1286, 275, 314, 100}},
        {"one pixel short: left", screen, {1267, 300}, {314, 100}, {934, 275, 314, 100}},
        {"at the right edge", screen, {1590, 300}, {314, 100}, {1257, 275, 314, 100}},
        {"a 675-px box over the right part", screen, {950, 300}, {675, 400}, {256, 275, 675, 400}},
        {"wider than either side: the larger one", screen, {950, 300}, {1447, 400}, {0, 275, 931, 400}},
        {"wider, more room on the right", screen, {500, 300}, {1447, 400}, {520, 275, 1080, 400}},
        {"at the bottom: lifted", screen, {500, 880}, {314, 200}, {520, 700, 314, 200}},
        {"at the top: lowered", screen, {500, 5}, {314, 200}, {520, 0, 314, 200}},
        {"taller than the area", screen, {500, 450}, {314, 5000}, {520, 0, 314, 900}},
        {"taller and wider", screen, {1590, 899}, {2000, 5000}, {0, 0, 1571, 900}},
        {"below a panel", belowAPanel, {500, 40}, {314, 200}, {520, 30, 314, 200}},
        {"below a panel, taller", belowAPanel, {500, 40}, {314, 5000}, {520, 30, 314, 870}},
        {"second screen, right edge", secondScreen, {2870, 1000}, {314, 200}, {2537, 824, 314, 200}},
        {"second screen, left edge", secondScreen, {1601, 10}, {314, 200}, {1621, 0, 314, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument, 25, is the vertical offset that every expected top in the table
        // reflects.
        const QRect got = HoverPlacement::place(c.area, c.pointer, c.frame, 25);
        EXPECT_EQ(got, c.expected) << text(got);
        // Besides the exact rectangle, each placement must lie wholly inside its free area, even
        // when the box is clipped.
        EXPECT_TRUE(c.area.contains(got)) << text(got);
        // Never under the pointer: 20 px away, beside it.
        EXPECT_TRUE(got.left() - c.pointer.x() == 20 || c.pointer.x() - got.right() == 20) << text(got);
    }
}
