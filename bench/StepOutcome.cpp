/*
 * StepWatch takes the window's job and save counts when it is made and counts each time `pw1` is
 * shown, through an event filter that the destructor removes. A step therefore makes the watch
 * before asking anything of the window, calls settle() afterwards, and for a save passes
 * savedFile() to judgeSave(). settle() first waits for the running work, then decides whether the
 * step finished or was refused.
 */
#include "bench/StepOutcome.h"

#include "mainwindow/ProgressWheel.h"
#include "mainwindow/wMain.h"
#include "platform/threads/CooperativeThread.h"

#include <QEvent>

StepWatch::StepWatch(wMain& w) : w_(w), jobsBefore_(w.jobsBegun()), savesBefore_(w.filesSaved()) {
    w_.pw1->installEventFilter(this);
}

StepWatch::~StepWatch() { w_.pw1->removeEventFilter(this); }

bool StepWatch::eventFilter(QObject*, QEvent* event) {
    // Every job shows the wheel as its work begins, and only then.
    if (event->type() == QEvent::Show) ++workStarts_;
    return false;
}

Outcome StepWatch::settle(int timeoutMs, const QStringList& messages) const {
    Outcome o;
    // When nothing is busy and no thread runs there is nothing to wait for, and `finished` keeps
    // its default true.
    if (w_.busy() || platform::runningThreadCount() > 0) {
        const bool ended = timeoutMs > 0 ? platform::waitForThreads(timeoutMs) : platform::runningThreadCount() == 0;
        o.finished = ended && !w_.busy();
    }
    // Read after the wait: the job speaks while it runs.
    o.message = messages.join(QLatin1Char('\n'));
    if (!o.finished) return o;
    const bool jobBegan = w_.jobsBegun() != jobsBefore_;
    // Work counts as begun if the wheel was shown, or if a job began and said nothing; a job that
    // began, spoke and never showed the wheel is refused with its own words.
    if (workStarts_ > 0 || (jobBegan && messages.isEmpty())) return o;
    o.refused = true;
    if (o.message.isEmpty()) o.message = QStringLiteral("nothing started");
    return o;
}

bool StepWatch::savedFile() const { return w_.filesSaved() != savesBefore_; }

void judgeSave(Outcome& outcome, bool wroteFile, bool gridEmpty) {
    outcome.wrote = wroteFile;
    // Refused or unfinished steps get no save verdict.
    if (wroteFile || outcome.refused || !outcome.finished) return;
    if (gridEmpty && outcome.message.isEmpty()) {
        outcome.message = QStringLiteral("the grid is empty: no file written");
        return;
    }
    outcome.failed = true;
    if (outcome.message.isEmpty()) outcome.message = QStringLiteral("no file written");
}
