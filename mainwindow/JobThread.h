#pragma once
// Runs one job of the main window on a cooperative thread. The busy state must already be taken
// (wMain::tryBeginJob); whatever way the job ends, the wheel, bar, badge and busy state are cleared.
#include "platform/threads/CooperativeThread.h"

#include <QString>

#include <functional>

class wMain;

class JobThread : public platform::Thread {
public:
    using Body = std::function<void(wMain&)>;
    explicit JobThread(Body body, std::function<void(wMain&)> cleanup = {});

    // new JobThread, priority 20, run; the scheduler owns it.
    static void start(Body body, std::function<void(wMain&)> cleanup = {});
    // Runs a job at once on the calling thread, with the same clean-up (the File menu's saves).
    static void runHere(const Body& body, const std::function<void(wMain&)>& cleanup = {});

protected:
    void Event_Run() override;

private:
    Body body_;
    std::function<void(wMain&)> cleanup_;
};

// The progress wheel and bar come and go together: shown while a job works, hidden by its clean-up.
void showJobProgress(wMain& w, bool shown);

// Writes a status text at most every ~50 ms while a job runs; finish() writes the last one exactly.
class StatusThrottle {
public:
    explicit StatusThrottle(wMain& w);
    // True when the caller should write now (the text and the bar are refreshed together).
    bool due();
    void progress(int value, const QString& status);
    void finish(const QString& status);

private:
    wMain& w_;
    double next_ = 0;
};

// The seconds since `start` (mCodebaseStd::fStartTimerValue) as every completion text shows them.
QString elapsedSecondsText(double start);
