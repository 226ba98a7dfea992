/*
 * Runs main-window jobs either on a new cooperative thread or at once on the caller's thread, both
 * through runHere(). A Guard's destructor clears the job's visible state after the body: it hides
 * the wheel and bar, resets the dock icon, runs the optional clean-up, and then calls endJob().
 * StatusThrottle limits status writes by the platform clock.
 */
#include "mainwindow/JobThread.h"

#include "app/mCodebaseStd.h"
#include "mainwindow/ProgressWheel.h"
#include "mainwindow/wMain.h"
#include "platform/Seams.h"

#include <QLabel>
#include <QProgressBar>

JobThread::JobThread(Body body, std::function<void(wMain&)> cleanup)
    : body_(std::move(body)), cleanup_(std::move(cleanup)) {}

void JobThread::start(Body body, std::function<void(wMain&)> cleanup) {
    // The thread is created on the heap and not deleted here; the header says the scheduler owns
    // it.
    auto* t = new JobThread(std::move(body), std::move(cleanup));
    t->Priority = 20;
    t->Run();
}

void JobThread::Event_Run() { runHere(body_, cleanup_); }

void JobThread::runHere(const Body& body, const std::function<void(wMain&)>& cleanup) {
    wMain& w = wMain::Instance();
    // The clean-up lives in a destructor so it also runs when the body leaves early, including by
    // an exception that is caught further up.
    struct Guard {
        wMain& w;
        const std::function<void(wMain&)>& extra;
        ~Guard() {
            showJobProgress(w, false);
            mCodebaseStd::sResetDockIcon();
            if (extra) extra(w);
            // The busy state is released last, after the caller's own clean-up has run.
            w.endJob();
        }
    } guard{w, cleanup};
    body(w);
}

void showJobProgress(wMain& w, bool shown) {
    w.pw1->setVisible(shown);
    w.proB1->setVisible(shown);
}

StatusThrottle::StatusThrottle(wMain& w) : w_(w) {}

bool StatusThrottle::due() {
    const double now = platform::clock().seconds();
    // next_ starts at 0, so the first call is always due; each due call pushes the next one 0.05 s
    // later.
    if (now < next_) return false;
    next_ = now + 0.05;
    return true;
}

void StatusThrottle::progress(int value, const QString& status) {
    w_.proB1->setValue(value);
    w_.lblInfo->setText(status);
}

void StatusThrottle::finish(const QString& status) { w_.lblInfo->setText(status); }

QString elapsedSecondsText(double start) {
    return QString::number(mCodebaseStd::fElaspsedTimerValue(start), 'f', 2);
}
