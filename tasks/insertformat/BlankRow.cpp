#include "tasks/insertformat/BlankRow.h"

#include "app/mCodebaseStd.h"
#include "mainwindow/JobThread.h"
#include "mainwindow/ProgressWheel.h"
#include "mainwindow/wMain.h"
#include "tasks/frame/TaskRun.h"

#include <QLabel>

namespace tasks::insertformat {

namespace {

void insertBlankRow(wMain& w) {
    w.pw1->setVisible(true);
    mCodebaseStd::sDrawNoteIconDock();
    showStatus(w, QStringLiteral("Inserting Blank Row ..."));
    const double t0 = mCodebaseStd::fStartTimerValue();
    const int current = w.lstGrid->ListIndex();
    // The rows below keep their numbers: the new row is told apart by its "NEW".
    w.lstGrid->InsertRow(current < 0 ? w.lstGrid->ListCount() : current, QStringLiteral("NEW"));
    w.lstGrid->setFocus();
    w.lblCount->setText(QStringLiteral("Rows: ") + QString::number(w.lstGrid->ListCount()));
    showStatus(w, QStringLiteral("Action Complete: 1 Row Inserted ...  [") + elapsedSecondsText(t0) +
                      QStringLiteral("s]"));
}

} // namespace

void aInsertBlankRow(wMain& w) {
    if (!w.tryBeginJob()) return;
    // The wheel and the badge go, and the busy state ends, however the insert ends.
    JobThread::runHere(insertBlankRow);
}

} // namespace tasks::insertformat
