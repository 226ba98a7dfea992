#pragma once
// How a step of a bench run ended, judged by what the program did: whether a job began, whether
// its work began (its busy wheel shown), what it said, and for a save whether it wrote its file by
// its own account. The status line is not asked: two equal steps leave equal texts there; nor is
// the saved path: another program may change it meanwhile.
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class wMain;

struct Outcome {
    bool refused = false;       // its work never began; `message` says why
    QString message;            // what the program said, or why the step is judged so
    bool finished = true;       // false: still running when the wait ended
    std::optional<bool> wrote;  // saves: whether the file was written
    bool failed = false;        // finished without doing what was asked (a save that wrote no file)
    bool ok() const { return !refused && finished && !failed; }
    static Outcome refusal(const QString& why) {
        Outcome o;
        o.refused = true;
        o.message = why;
        return o;
    }
};

// Watches the main window from just before something is asked of it.
class StepWatch : public QObject {
public:
    explicit StepWatch(wMain& w);
    ~StepWatch() override;

    // Waits up to `timeoutMs` for the job the request started, if any; with 0 it does not wait,
    // and a job on a cooperative thread, which runs only from the event loop, is still running.
    // A step is refused when no job began, or when its job stopped before its work began, which
    // a job does only after saying why. `messages`: what is shown from the watch's start on.
    Outcome settle(int timeoutMs, const QStringList& messages) const;
    // Whether a save since the watch's start put its file in place.
    bool savedFile() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    wMain& w_;
    int jobsBefore_ = 0;
    int savesBefore_ = 0;
    int workStarts_ = 0;
};

// Adds to a save's outcome whether it wrote its file. A save that wrote nothing is a failure
// unless the grid was empty and nothing was said: then there was nothing to write, which the
// message says.
void judgeSave(Outcome& outcome, bool wroteFile, bool gridEmpty);
