/*
 * Drives the status line and progress bar of a grid task. The constructor sets the bar up and
 * starts the clock, progress() writes row numbers through a StatusThrottle, and finish() writes
 * any held-back row before the completion text. Every write is also handed to the test observer,
 * if one is set.
 */
#include "tasks/frame/TaskRun.h"

#include "app/mCodebaseStd.h"
#include "mainwindow/wMain.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace tasks {

namespace {
StatusObserver& observerSlot() {
    static StatusObserver observer;
    return observer;
}
} // namespace

void setStatusObserver(StatusObserver observer) { observerSlot() = std::move(observer); }

void showStatus(wMain& w, const QString& text) {
    w.lblInfo->setText(text);
    if (const StatusObserver& observer = observerSlot()) observer(text, w.proB1->value());
}

QString progressText(int row, int rowCount) {
    return QStringLiteral("Processing Row: ") + QString::number(row) + QStringLiteral(" / ") +
           QString::number(rowCount);
}

TaskRun::TaskRun(wMain& w, const QString& startText) : w_(w), throttle_(w) {
    w_.proB1->setMaximum(w_.lstGrid->ListCount());
    w_.proB1->setValue(0);
    showJobProgress(w_, true);
    write(startText);
    mCodebaseStd::sDrawNoteIconDock();
    t0_ = mCodebaseStd::fStartTimerValue();
}

void TaskRun::progress(int row) {
    lastRow_ = row;
    if (skip_ > 0) {
        --skip_;
        return;
    }
    if (throttle_.due()) {
        skipNext_ = 0;
        progressNow(row);
    } else {
        // Each miss doubles the gap plus one (1, 3, 7, 15, 31, then 63 rows at most) between clock
        // reads.
        skipNext_ = std::min(2 * skipNext_ + 1, 63);
        skip_ = skipNext_;
    }
}

void TaskRun::progressNow(int row) {
    lastRow_ = lastWritten_ = row;
    // Rows are shown from 1: row 0 reads "Processing Row: 1 / n".
    const QString text = progressText(row + 1, w_.lstGrid->ListCount());
    throttle_.progress(row + 1, text);
    if (const StatusObserver& observer = observerSlot()) observer(text, row + 1);
}

void TaskRun::finish(const QString& completion) {
    // Only when progress() held the last row back.
    if (lastRow_ >= 0 && lastWritten_ != lastRow_) progressNow(lastRow_);
    w_.lstGrid->setFocus();
    write(completion + QStringLiteral("  [") + elapsedSecondsText(t0_) + QStringLiteral("s]"));
}

void TaskRun::write(const QString& text) { showStatus(w_, text); }

} // namespace tasks
