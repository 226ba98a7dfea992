#include "tasks/insertformat/Transpose.h"

#include "app/mCodebaseStd.h"
#include "mainwindow/wMain.h"
#include "tasks/frame/JobStart.h"
#include "tasks/frame/TaskRun.h"

#include <QLabel>

namespace tasks::insertformat {

namespace {

// The most rows that still give the grid's 60 data columns.
constexpr int kMostRows = 60;

void transpose(wMain& w) {
    forceAllColumns(w);
    TaskRun run(w, QStringLiteral("Transposing Columns / Rows ..."));
    platform::GridStore& grid = w.lstGrid->store();
    if (grid.ListCount() > 0) run.progressNow(grid.ListCount() - 1);
    grid.TransposeData();
    for (int r = 0; r < grid.ListCount(); ++r) grid.SetCell(r, 0, QString::number(r + 1));
    w.lblCount->setText(QStringLiteral("Rows: ") + QString::number(grid.ListCount()));
    run.finish(QStringLiteral("Action Complete ..."));
}

} // namespace

void startTranspose(wMain& w) {
    if (w.busy()) return;
    if (w.lstGrid->ListCount() > kMostRows) {
        mCodebaseStd::sDisplayInformationMessage(QStringLiteral(
            "Due to the Current 60 Column Limit of Vellumax, You Cannot Transpose a Grid with More than 60 Rows ..."));
        return;
    }
    // Its lines would become the columns of one row, which a text file cannot be saved as.
    if (w.pOpenedType == QLatin1String("Text")) {
        mCodebaseStd::sDisplayInformationMessage(QStringLiteral("You Cannot Transpose a Text File ..."));
        return;
    }
    startJob(w, transpose);
}

} // namespace tasks::insertformat
