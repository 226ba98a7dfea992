// The progress bar while the amount of work is unknown (opening, saving): a moving block, not a
// full bar.
#include "mainwindow/BusyProgressBar.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// How many pixels of the bar's middle row differ from an empty bar of the same size.
int filledPixels(QProgressBar& bar) {
    QProgressBar empty;
    empty.setTextVisible(false);
    empty.resize(bar.size());
    empty.setRange(0, 100);
    empty.setValue(0);
    const QImage picture = bar.grab().toImage();
    const QImage groove = empty.grab().toImage();
    const int y = picture.height() / 2;
    int filled = 0;
    for (int x = 0; x < picture.width(); ++x) filled += picture.pixelColor(x, y) != groove.pixelColor(x, y);
    return filled;
}

} // namespace

TEST(BusyProgressBar, BusyIsABlockThatMoves) {
    BusyProgressBar bar;
    bar.setTextVisible(false);
    bar.resize(351, 20);
    bar.setRange(0, 0);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    const QRect first = bar.busyBlock();
    EXPECT_GT(first.width(), 0);
    EXPECT_LT(first.width(), bar.width() / 2);
    EXPECT_GT(filledPixels(bar), 0);
    EXPECT_LT(filledPixels(bar), bar.width() / 2) << "not a full bar";
    const QImage before = bar.grab().toImage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.busyBlock() != first; }, 60000));
    EXPECT_NE(bar.grab().toImage(), before);

    // It goes out to the end and turns back there instead of leaving the groove, step by step.
    QRect last = bar.busyBlock();
    bool turned = false;
    for (int step = 0; step < 200 && !turned; ++step) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar.busyBlock() != last; }, 60000));
        const QRect block = bar.busyBlock();
        ASSERT_GE(block.left(), 0);
        ASSERT_LE(block.right(), bar.width());
        turned = block.left() < last.left();
        last = block;
    }
    EXPECT_TRUE(turned);
}

TEST(BusyProgressBar, WithARangeItDrawsAsAnyProgressBar) {
    for (int value : {0, 40, 100}) {
        BusyProgressBar busy;
        QProgressBar plain;
        for (QProgressBar* bar : {static_cast<QProgressBar*>(&busy), &plain}) {
            bar->setTextVisible(false);
            bar->resize(351, 20);
            bar->setRange(0, 100);
            bar->setValue(value);
        }
        EXPECT_EQ(busy.busyBlock(), QRect());
        EXPECT_EQ(busy.grab().toImage(), plain.grab().toImage()) << value;
    }
}
