/*
 * Draws a progress bar's busy state as a block that slides out and back across an empty groove. A
 * timer runs only while the widget is shown and calls step(), which advances phase_ and repaints.
 * busyBlock() folds phase_ into the block's left offset, and paintEvent() draws the groove first
 * and then that block. With a real range, painting falls through to QProgressBar.
 */
#include "mainwindow/BusyProgressBar.h"

#include <QStyleOptionProgressBar>
#include <QStylePainter>

#include <algorithm>

namespace {
constexpr int kTickMs = 40;
constexpr int kTicksPerSweep = 30;  // one way across in about 1.2 s
}

BusyProgressBar::BusyProgressBar(QWidget* parent) : QProgressBar(parent) {
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &BusyProgressBar::step);
}

QRect BusyProgressBar::busyBlock() const {
    if (!busy()) return {};
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const QRect groove = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this);
    // The block is a quarter of the groove and at least 8 px wide; travel is at least 1 so the
    // modulo below never divides by zero.
    const int width = std::max(groove.width() / 4, 8);
    const int travel = std::max(groove.width() - width, 1);
    const int at = phase_ % (2 * travel);
    // Folds the phase into out-and-back motion. For a 200 px groove the width is 50 and travel is
    // 150; phase 180 gives at = 180 and left = 300 - 180 = 120, so the block is heading back.
    const int left = at <= travel ? at : 2 * travel - at;
    return {groove.x() + left, groove.y(), width, groove.height()};
}

void BusyProgressBar::step() {
    if (!busy()) return;
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const int groove = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this).width();
    // Each tick moves the block three quarters of the groove over kTicksPerSweep ticks: a 200 px
    // groove moves 200*3/4/30 = 5 px per tick. Grooves under 40 px would give 0, hence the minimum
    // of 1.
    phase_ += std::max(1, groove * 3 / 4 / kTicksPerSweep);
    update();
}

void BusyProgressBar::paintEvent(QPaintEvent* event) {
    if (!busy()) {
        QProgressBar::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    // The empty groove, then the block drawn as the style draws a bar's filled part.
    option.minimum = 0;
    option.maximum = 1;
    option.progress = 0;
    painter.drawControl(QStyle::CE_ProgressBarGroove, option);
    // The block's rectangle replaces the bar's, so the contents drawn at full progress fill only
    // the block.
    option.rect = busyBlock();
    option.progress = 1;
    painter.drawControl(QStyle::CE_ProgressBarContents, option);
}

void BusyProgressBar::showEvent(QShowEvent* event) {
    QProgressBar::showEvent(event);
    // The timer runs only while the bar is shown; a hidden bar gets no ticks.
    timer_.start();
}

void BusyProgressBar::hideEvent(QHideEvent* event) {
    timer_.stop();
    QProgressBar::hideEvent(event);
}
