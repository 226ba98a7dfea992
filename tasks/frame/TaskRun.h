#pragma once
// The start, progress and completion steps every grid task shows: wheel, bar, badge, status line.
#include "mainwindow/JobThread.h"

#include <QString>

#include <functional>

class wMain;

namespace tasks {

// Sees every status text the frame writes, with the bar's value at that moment (tests record them).
using StatusObserver = std::function<void(const QString& text, int barValue)>;
void setStatusObserver(StatusObserver observer);

// Writes the status line at once, as the frame does (for a task with a frame of its own).
void showStatus(wMain& w, const QString& text);

// "Processing Row: " + row + " / " + rowCount.
QString progressText(int row, int rowCount);

class TaskRun {
public:
    // Wheel shown, start text, bar shown with the grid's row count as its maximum and 0 as its
    // value, badge drawn, clock started.
    TaskRun(wMain& w, const QString& startText);

    // Row `row` (from 0) is being worked: the bar and the status line follow, at most every ~50 ms.
    void progress(int row);
    // The same, written at once.
    void progressNow(int row);
    // True when the last progress() call wrote the status line.
    bool wroteProgress() const { return lastWritten_ == lastRow_ && lastRow_ >= 0; }

    // The last row's progress written if it was held back, the grid focused, then
    // `completion` + "  [" + seconds + "s]". Wheel, bar and badge go with the job's clean-up.
    void finish(const QString& completion);

private:
    void write(const QString& text);

    wMain& w_;
    StatusThrottle throttle_;
    double t0_ = 0;
    int lastRow_ = -1;
    int lastWritten_ = -1;
    // Rows to pass before the clock is read again: grows while reads find nothing due, so a fast
    // task does not read the clock for every row, and drops to none once a write was due.
    int skip_ = 0;
    int skipNext_ = 0;
};

} // namespace tasks
