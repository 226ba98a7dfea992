/*
 * Runs the real application headless from the command line. parse turns the arguments into Options
 * with an ordered list of steps. runBench starts the application with printed messages, no speech
 * and file dialogs that answer with given paths, then opens the file through a starter action.
 * Scope and selection steps are applied directly to the main window and grid, and each item step
 * goes through the main window's list as a click would; a save may follow. Every timed phase has a
 * StepMeter and a StepWatch and prints one JSON line; a refused or failed step sets exit code 3,
 * and a step still running ends the process at once.
 */
#include "bench/RunBench.h"

#include "bench/ProcessMemory.h"
#include "bench/StepOutcome.h"
#include "app/Startup.h"
#include "app/Vellumax.h"
#include "program/JobRegistration.h"
#include "app/mCodeBaseGlv.h"
#include "app/mGeneralSettings.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/ActionNames.h"
#include "mainwindow/ActionTable.h"
#include "mainwindow/wColumns.h"
#include "mainwindow/wFind.h"
#include "mainwindow/wInsert.h"
#include "mainwindow/wMain.h"
#include "platform/threads/CooperativeThread.h"
#include "platform/Seams.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// What happens after the open, in the order given: scope and selection take effect for the steps
// that follow them.
struct Step {
    // Column, AllColumns, SelectAll, SelectEveryOther and CurrentRow change state without being
    // timed; only Item runs an action-list item.
    enum Kind { Column, AllColumns, SelectAll, SelectEveryOther, CurrentRow, Item } kind;
    QString text{};  // the item's text
    QString input{};
    QString replace{};
    int column = 0;
    int row = -1;  // the current row, from 0
};

struct Options {
    QString openKind;
    QString openFile;
    QString encoding;
    std::vector<Step> steps;
    QString saveKind;
    QString saveFile;
    bool selectedOnly = false;
    // 600 seconds, in milliseconds.
    int stepTimeoutMs = 600000;
};

// The exit code when a step was refused, did not finish or failed.
constexpr int kStepFailed = 3;

const char* const kUsage =
    "usage: vellumax-bench run --open csv|tab|text FILE [--encoding NAME] [--column N | --all-columns]\n"
    "         [--select-all | --select-every-other] [--current-row N] [--step \"ITEM TEXT\" [--input TEXT] [--replace TEXT]]...\n"
    "         [--save csv|tab|custom|text|xls OUT [--selected-only]] [--step-timeout SECONDS]\n"
    "A step that is refused, still running after its timeout (600 s; 0: no wait) or a save that wrote\n"
    "no file to a grid with rows makes the run exit with code 3.\n";

bool parse(int argc, char** argv, Options& o) {
    // Advances i and returns the next argument, or an empty string when none is left; an empty
    // open or save kind then fails the checks at the end, and an empty number reads as 0.
    auto arg = [&](int& i) -> QString {
        if (i + 1 >= argc) return QString();
        return QString::fromLocal8Bit(argv[++i]);
    };
    for (int i = 2; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--open") {
            o.openKind = arg(i);
            o.openFile = arg(i);
        } else if (a == "--encoding") {
            o.encoding = arg(i);
        } else if (a == "--column") {
            Step s{Step::Column};
            s.column = arg(i).toInt();
            o.steps.push_back(s);
        } else if (a == "--all-columns") {
            o.steps.push_back({Step::AllColumns});
        } else if (a == "--select-all") {
            o.steps.push_back({Step::SelectAll});
        } else if (a == "--select-every-other") {
            o.steps.push_back({Step::SelectEveryOther});
        } else if (a == "--current-row") {
            Step s{Step::CurrentRow};
            s.row = arg(i).toInt();
            o.steps.push_back(s);
        } else if (a == "--step") {
            // Aggregate initialisation puts the argument into text; a following --input or
            // --replace attaches to this step, while one given before any --step falls through to
            // the unknown-option branch.
            o.steps.push_back({Step::Item, arg(i)});
        } else if ((a == "--input" || a == "--replace") && !o.steps.empty() && o.steps.back().kind == Step::Item) {
            (a == "--input" ? o.steps.back().input : o.steps.back().replace) = arg(i);
        } else if (a == "--save") {
            o.saveKind = arg(i);
            o.saveFile = arg(i);
        } else if (a == "--selected-only") {
            o.selectedOnly = true;
        } else if (a == "--step-timeout") {
            bool ok = false;
            const double seconds = arg(i).toDouble(&ok);
            // Accepts 0 to 86400 seconds; 86,400,000 ms still fits in an int.
            if (!ok || seconds < 0 || seconds > 86400) return false;
            o.stepTimeoutMs = static_cast<int>(seconds * 1000);
        } else {
            std::fprintf(stderr, "unknown option: %s\n", argv[i]);
            return false;
        }
    }
    const QStringList opens{"csv", "tab", "text"};
    const QStringList saves{"xls", "tab", "csv", "custom", "text"};
    // An open kind and file are required; a save is optional but then needs both a known kind and
    // a file.
    if (!opens.contains(o.openKind) || o.openFile.isEmpty()) return false;
    if (!o.saveKind.isEmpty() && (!saves.contains(o.saveKind) || o.saveFile.isEmpty())) return false;
    return true;
}

// Answers the application's open and save questions with these paths; runBench sets openPath
// before the open and savePath before the save.
class BenchDialogs : public platform::FileDialogs {
public:
    QString openPath;
    QString savePath;

protected:
    QString askOpenFile(QWidget*, const QString&, const QString&, const QString&) override { return openPath; }
    QString askSaveFile(QWidget*, const QString&, const QString&, const QString&, const QString&) override {
        return savePath;
    }
};

// The messages shown during the current step, for a step that is refused.
QStringList& stepMessages() {
    // Cleared before each step; PrintedMessages appends every message shown, so a refused step can
    // quote them.
    static QStringList messages;
    return messages;
}

// Messages go to stderr; a modal box would stop the run.
class PrintedMessages : public platform::PrintingMessages {
protected:
    void shown(const QString& t) override { stepMessages() << t; }
};

// The timeout every StepWatch waits for, set from --step-timeout before the application starts.
int& stepTimeoutMs() {
    static int ms = 600000;
    return ms;
}

class Silence : public platform::SpeechEngine {
public:
    // Reports that no speech is available, so nothing is spoken during a run.
    bool available() const override { return false; }
    void say(const QString&) override {}
};

QString jsonString(const QString& s) {
    QString out = QStringLiteral("\"");
    for (const QChar c : s) {
        if (c == u'"' || c == u'\\') {
            out += u'\\';
            out += c;
        } else if (c.unicode() < 0x20) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        } else {
            out += c;
        }
    }
    return out + u'"';
}

// Times one step and the longest time the event loop went without serving a 10 ms timer.
class StepMeter {
public:
    // Each 10 ms timeout records the gap since the previous one, so a gap well over 10 ms means
    // the event loop was busy for that long.
    StepMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        clock_.start();
        cpu0_ = cpuSeconds();
        last_ = 0;
        timer_.start();
    }
    void report(const QString& step, wMain& w, const Outcome& outcome) {
        // A final tick counts the gap up to the end of the step before the timer stops.
        tick();
        timer_.stop();
        // finished is reported true only when the step finished and was not refused.
        QString end = QStringLiteral(",\"finished\":%1,\"refused\":%2")
                          .arg(QLatin1String(outcome.finished && !outcome.refused ? "true" : "false"),
                               QLatin1String(outcome.refused ? "true" : "false"));
        if (outcome.wrote) end += QStringLiteral(",\"wrote\":") + QLatin1String(*outcome.wrote ? "true" : "false");
        if (!outcome.message.isEmpty()) end += QStringLiteral(",\"message\":") + jsonString(outcome.message);
        // QString::arg fills the lowest-numbered marker first, so the eight calls fill %1 to %8 in
        // call order and the last call, the CPU time, lands in %8.
        const QString line =
            QStringLiteral("{\"step\":%1,\"seconds\":%2,\"cpu_seconds\":%8,\"rows\":%3,\"status\":%4,\"max_stall_ms\":%5,\"peak_rss_mb\":%6%7}")
                .arg(jsonString(step))
                .arg(clock_.nsecsElapsed() / 1e9, 0, 'f', 3)
                .arg(w.lstGrid->ListCount())
                .arg(jsonString(w.lblInfo->text()))
                .arg(maxGapMs_, 0, 'f', 1)
                .arg(statusMb("VmHWM"), 0, 'f', 1)
                .arg(end)
                .arg(cpuSeconds() - cpu0_, 0, 'f', 3);
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    }

private:
    void tick() {
        const double now = clock_.nsecsElapsed() / 1e6;
        maxGapMs_ = std::max(maxGapMs_, now - last_);
        last_ = now;
    }
    // User and system time of the whole process (every thread) so far.
    static double cpuSeconds() {
        rusage u{};
        // RUSAGE_SELF covers every thread of the process.
        getrusage(RUSAGE_SELF, &u);
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    double cpu0_ = 0;
    double last_ = 0;
    double maxGapMs_ = 0;
};

// Fills the item's dialog, if it opened, and presses Proceed.
void proceed(const ActionList::TaskItem& item, const Step& step) {
    using ActionList::Opens;
    // Starter items open no dialog. For the others the dialog is looked up as it stands; if it did
    // not open, Proceed is not pressed and the step is judged on what happened.
    switch (item.opens) {
    case Opens::Starter: return;
    case Opens::FindDialog:
        if (wFind* d = wFind::Existing()) {
            d->edtFind->setText(step.input);
            d->edtReplace->setText(step.replace);
            d->pbProceed_Action();
        }
        return;
    case Opens::InsertDialog:
    // Both insert kinds fill the same dialog field.
    case Opens::InsertDialogForRemove:
        if (wInsert* d = wInsert::Existing()) {
            d->edtInsert->setText(step.input);
            d->pbProceed_Action();
        }
        return;
    case Opens::ColumnsDialog:
        if (wColumns* d = wColumns::Existing()) {
            // The columns dialog takes the input in its edtFind field.
            d->edtFind->setText(step.input);
            d->pbProceed_Action();
        }
        return;
    }
}

// Runs one action-list item through the dispatcher.
Outcome runStep(wMain& w, const Step& step) {
    // Both refusals return before any window or flag is touched.
    const ActionList::TaskItem* item = ActionList::findTask(step.text);
    if (!item) return Outcome::refusal(QStringLiteral("no such action-list item"));
    if (!ActionTable::hasJob(*item)) return Outcome::refusal(QStringLiteral("its task is not built yet"));
    // Each step starts with its dialog closed, whatever the step before left.
    w.closeTaskDialogs();
    mCodeBaseGlv::SETpFindVisible(false);
    mCodeBaseGlv::SETpInsertVisible(false);
    mCodeBaseGlv::SETpColumnVisible(false);
    // The watch exists before the item is selected, so it sees everything the step starts.
    const StepWatch watch(w);
    w.sListSelected(step.text, 1);
    w.sListSelected(step.text, 2);
    proceed(*item, step);
    // Waits up to the timeout and gathers the messages shown during the step.
    const Outcome outcome = watch.settle(stepTimeoutMs(), stepMessages());
    // Closes them again so the next step, or the final delete, starts without an open dialog.
    w.closeTaskDialogs();
    return outcome;
}

// Prints a step's line; false when it was refused. A step still running ends the run here: the
// window cannot be taken down under a running job, nor another step started.
bool report(StepMeter& meter, const QString& step, wMain& w, const Outcome& outcome) {
    // A refusal is named first, then an unfinished step, then a failure; a step that just
    // succeeded prints nothing here.
    if (outcome.refused)
        std::fprintf(stderr, "step \"%s\" refused: %s\n", qPrintable(step), qPrintable(outcome.message));
    else if (!outcome.finished)
        std::fprintf(stderr, "step \"%s\" did not finish; the run ends\n", qPrintable(step));
    else if (outcome.failed)
        std::fprintf(stderr, "step \"%s\" failed: %s\n", qPrintable(step), qPrintable(outcome.message));
    meter.report(step, w, outcome);
    if (!outcome.finished && !outcome.refused) {
        std::fflush(stdout);
        std::fflush(stderr);
        // _Exit skips destructors and exit handlers, so both streams are flushed by hand first;
        // the run ends with code 3.
        std::_Exit(kStepFailed);
    }
    return outcome.ok();
}

} // namespace

int runBench(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Offscreen unless the user has chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A private data folder: the run neither reads nor changes the user's settings.
    QTemporaryDir data;
    // Both folders point into a temporary directory that is removed when `data` goes out of scope
    // on return.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", data.path().toUtf8());

    stepTimeoutMs() = o.stepTimeoutMs;
    Vellumax app(argc, argv);
    // Messages, speech and file dialogs are replaced before the jobs are registered and start-up
    // runs.
    platform::setDefaultMessages([] { return std::make_unique<PrintedMessages>(); });
    platform::setMessages(nullptr);
    platform::setSpeech(std::make_unique<Silence>());
    auto dialogs = std::make_unique<BenchDialogs>();
    // The reference is taken before ownership moves, so the paths can still be set later.
    BenchDialogs& answers = *dialogs;
    platform::setFileDialogs(std::move(dialogs));
    registerAllJobs();
    // Wraps the sLoadPrefs start-up step: the original loader runs first, then update at start-up
    // is turned off.
    for (Startup::Step& s : Startup::sSteps())
        if (s.name == QLatin1String("sLoadPrefs")) {
            s.run = [load = s.run] {
                load();
                mGeneralSettings::SETpUpdateAtStartup(QStringLiteral("FALSE"));  // no network in a run
            };
        }
    Startup::sLaunch(app, [] { wMain::Instance().show(); });
    wMain& w = wMain::Instance();
    // Lets events queued by start-up run before the first step.
    QCoreApplication::processEvents();

    if (!o.encoding.isEmpty()) {
        // A known encoding is chosen through the list as a click would; any other name is stored
        // directly in pEncoding as Latin-1.
        if (ActionList::findEncoding(o.encoding))
            w.sListSelected(o.encoding, 1);
        else
            w.pEncoding = o.encoding.toLatin1();
    }

    int result = 0;
    {
        answers.openPath = o.openFile;
        namespace S = ActionNames::Starter;
        // parse allows only csv, tab or text, so the last branch is text.
        const char* starter = o.openKind == "csv" ? S::kOpenCSV : o.openKind == "tab" ? S::kOpenTAB : S::kOpenText;
        StepMeter meter;
        stepMessages().clear();
        const StepWatch watch(w);
        ActionTable::runStarter(QLatin1String(starter), w);
        const Outcome outcome = watch.settle(stepTimeoutMs(), stepMessages());
        // A failed open sets the exit code, but the run goes on to the steps.
        if (!report(meter, "open " + o.openKind, w, outcome)) result = kStepFailed;
    }
    platform::GridStore& grid = w.lstGrid->store();
    for (const Step& step : o.steps) {
        switch (step.kind) {
        case Step::Column:
            // Sets the current column and ticks the second scope button; continue skips the timing
            // below.
            w.pCurrentColumn = step.column;
            w.rb1[1]->setChecked(true);
            w.pAllColumns = false;
            continue;
        case Step::AllColumns:
            w.rb1[0]->setChecked(true);
            w.pAllColumns = true;
            continue;
        case Step::SelectAll: grid.SelectAll(); continue;
        case Step::SelectEveryOther:
            // Selects rows 0, 2, 4 and so on and deselects the rest.
            for (int r = 0; r < grid.ListCount(); ++r) grid.SetSelected(r, r % 2 == 0);
            continue;
        // The row index counts from 0.
        case Step::CurrentRow: grid.SetListIndex(step.row); continue;
        case Step::Item: break;
        }
        StepMeter meter;
        stepMessages().clear();
        if (!report(meter, step.text, w, runStep(w, step))) result = kStepFailed;
    }

    if (!o.saveKind.isEmpty()) {
        const QStringList outputs{"xls", "tab", "csv", "custom", "text"};
        // pOutput is the kind's index in this list: xls 0, tab 1, csv 2, custom 3, text 4; parse
        // checked membership, so it is never -1.
        w.pOutput = static_cast<int>(outputs.indexOf(o.saveKind));
        w.chkSRO->setChecked(o.selectedOnly);
        answers.savePath = o.saveFile;
        StepMeter meter;
        stepMessages().clear();
        const StepWatch watch(w);
        ActionTable::runStarter(QLatin1String(ActionNames::Starter::kSaveChoice), w);
        Outcome outcome = watch.settle(stepTimeoutMs(), stepMessages());
        // judgeSave gets the file the watch saw saved and whether the grid is empty; per the usage
        // text, a save that wrote no file for a grid with rows fails.
        judgeSave(outcome, watch.savedFile(), grid.ListCount() == 0);
        if (!report(meter, "save " + o.saveKind, w, outcome)) result = kStepFailed;
    }
    // The main window is deleted before `app` is destroyed on return.
    delete &w;
    return result;
}
