#pragma once
// A grid task as a description: its start text, the rows and cells it visits, what it does to one
// cell and how its completion text reads. The frame runs every such task the same way.
#include "tasks/frame/CellText.h"
#include "tasks/frame/Growth.h"
#include "tasks/frame/JobStart.h"
#include "tasks/frame/RowRanges.h"

#include <QAnyStringView>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class wMain;

namespace tasks {

enum class RowRule {
    Selected,  // the rows selected when the task starts
    All,       // every row
};

// The cell's new text, or nothing when it stays as it is. The cell is read where it stands, so
// an operation that leaves most cells alone builds no text for them.
using Rewrite = std::function<std::optional<QString>(QAnyStringView cell)>;

// The part of the cell that stays, or nothing when it stays whole: a rewrite that only cuts,
// so that no text is built for it.
using Cut = std::function<std::optional<CellCut>(QAnyStringView cell)>;

// What one cell operation does; exactly one is set.
struct CellOperation {
    Rewrite transform;
    Cut cut;
    // True selects the row and counts the cell as found.
    std::function<bool(QAnyStringView cell)> match;
    // Added to the run's total.
    std::function<qint64(QAnyStringView cell)> tally;
};

struct Counts {
    qint64 rows = 0;          // rows visited
    qint64 cells = 0;         // cells that matched
    qint64 rowsSelected = 0;  // rows with at least one matching cell
    qint64 total = 0;         // sum of the tallies
};

struct GridTask {
    QString startText;
    RowRule rows = RowRule::Selected;
    ColumnRule columns = ColumnRule::Scope;
    CellOperation operation;
    // Set for an operation that can lengthen cells: checked before any cell changes.
    Growth growth;
    // Workers when the operation reads nothing but its cell and values fixed before the start.
    RowWork work = RowWork::JobThread;
    // The completion text before the elapsed seconds.
    std::function<QString(const Counts&)> completion;
    // Runs once the completion text shows (a warning about the run).
    std::function<void()> afterwards;
};

// "Action Complete: " + rows visited + tail.
std::function<QString(const Counts&)> rowsCompletion(const QString& tail);
// " Rows Processed ...", the tail of most tasks.
QString rowsProcessedTail();

// The common shape: selected rows, the scope's columns, each cell rewritten by `transform`,
// completion "Action Complete: " + rows + " Rows Processed ...".
GridTask rewriteTask(const QString& startText, Rewrite transform);
// The same with a cut for the rewrite.
GridTask cutTask(const QString& startText, Cut cut);

// The task with its rows worked on worker threads: for operations that read nothing but their
// cell and values fixed before the start.
GridTask onWorkers(GridTask task);

// Starts the task unless a job runs or no column is chosen for it; the inputs (selection, scope,
// column) are taken now. True when the job began.
bool startGridTask(wMain& w, GridTask task, QPointer<QWidget> origin = {});

} // namespace tasks
