/*
 * Adds the find tasks to the action table. Replace, Count and the three select tasks come from the
 * Find dialog, Reverse Text and Find Empty Strings from menu items, and Show Duplicate Rows from a
 * menu item or the Columns dialog. Each grid task is built as a GridTask description and run on
 * worker threads through startGridTask. Duplicates go to startDuplicates instead. Dialog texts are
 * copied into the task's lambdas when it starts.
 */
#include "tasks/find/Register.h"

#include "app/StringUtils.h"
#include "mainwindow/ActionNames.h"
#include "mainwindow/ActionTable.h"
#include "mainwindow/ColumnList.h"
#include "mainwindow/wMain.h"
#include "tasks/find/Duplicates.h"
#include "tasks/find/FindOps.h"
#include "tasks/frame/CellText.h"
#include "tasks/frame/GridTask.h"

namespace tasks::find {

namespace {

using namespace ActionNames;
using ActionTable::Dialog;
using ActionTable::DialogInput;

// Appended to the start texts of the select, replace and reverse tasks.
const QString kScopeSuffix = QStringLiteral(" ...:  Selected Rows / Column");

// The find dialog's select tasks: every row, a hit selects the row.
struct SelectTask {
    int number;
    const char* what;
    bool (*test)(QAnyStringView cell, QStringView find);
};

// Each entry is registered under its own find number by the loop in registerJobs.
const SelectTask kSelect[] = {
    {FindNumber::kContains, "Finding Text (Contains)", containsText},
    {FindNumber::kBeginning, "Finding Text (Beginning of Column)", beginsWithText},
    {FindNumber::kOnly, "Finding Text (Only)", isText},
};

GridTask selectTask(const SelectTask& t, const QString& find) {
    GridTask task;
    task.startText = QLatin1String(t.what) + kScopeSuffix;
    task.rows = RowRule::All;
    // The test pointer and find text are captured by value, so a worker reads nothing but its cell
    // and these fixed values. That is what onWorkers requires.
    task.operation.match = [test = t.test, find](QAnyStringView cell) { return test(cell, find); };
    // For example, 5 matching cells spread over 3 rows read "Action Complete: 5 Found ... 3 Lines
    // Selected ... ".
    task.completion = [](const Counts& c) {
        return QStringLiteral("Action Complete: ") + QString::number(c.cells) + QStringLiteral(" Found ... ") +
               QString::number(c.rowsSelected) + QStringLiteral(" Lines Selected ... ");
    };
    return task;
}

GridTask findEmptyTask() {
    GridTask task;
    task.startText = QStringLiteral("Finding Empty Strings ...");
    task.rows = RowRule::All;
    // Every row is visited, and a row is selected when any cell in the scope's columns is empty.
    task.operation.match = [](QAnyStringView cell) { return cell.empty(); };
    task.completion = rowsCompletion(rowsProcessedTail());
    return task;
}

GridTask countTask(const QString& find) {
    GridTask task;
    task.startText = QStringLiteral("Searching / Counting ...");
    task.operation.tally = [find](QAnyStringView cell) {
        // The containsText test reads the cell in place, so only cells that hold the text are
        // copied into a QString to be counted.
        return containsText(cell, find) ? StringUtils::Count(cell.toString(), find) : 0;
    };
    task.completion = [find](const Counts& c) {
        return QStringLiteral("Action Complete ... ") + QString::number(c.total) + QStringLiteral(" Occurrences of: ") +
               find + QStringLiteral(" Found ...");
    };
    return task;
}

GridTask replaceTask(const QString& find, const QString& replacement) {
    GridTask task = rewriteTask(QStringLiteral("Replacing Text") + kScopeSuffix, [find, replacement](QAnyStringView cell) {
        return replaceText(cell, find, replacement);
    });
    // Without a longer replacement no cell can grow, so no growth check runs. With find "a" and
    // replacement "abc", each hit adds 2 characters.
    if (replacement.size() > find.size())
        task.growth = [find, replacement](QAnyStringView cell) { return replaceGrowth(cell, find, replacement); };
    return task;
}

} // namespace

void registerJobs() {
    ActionTable::addDialogTask(Dialog::Find, FindNumber::kReplace, [](wMain& w, const DialogInput& in) {
        startGridTask(w, onWorkers(replaceTask(in.text, in.replacement)), in.origin);
    });
    ActionTable::addDialogTask(Dialog::Find, FindNumber::kCount, [](wMain& w, const DialogInput& in) {
        startGridTask(w, onWorkers(countTask(in.text)), in.origin);
    });
    for (const SelectTask& t : kSelect) {
        ActionTable::addDialogTask(Dialog::Find, t.number, [t](wMain& w, const DialogInput& in) {
            startGridTask(w, onWorkers(selectTask(t, in.text)), in.origin);
        });
    }
    // Reversing is a rewrite like replacing. A cell shorter than two characters is left unchanged.
    ActionTable::addTask(QLatin1String(Item::kReverseText), [](wMain& w) {
        startGridTask(w, onWorkers(rewriteTask(QStringLiteral("Reversing Text") + kScopeSuffix, reverseText)));
    });
    ActionTable::addTask(QLatin1String(Item::kFindEmptyStrings),
                         [](wMain& w) { startGridTask(w, onWorkers(findEmptyTask())); });
    ActionTable::addTask(QLatin1String(Item::kShowDuplicateRows), [](wMain& w) { startDuplicates(w, dataColumns(w)); });
    ActionTable::addDialogTask(Dialog::Columns, kColumnsNumber, [](wMain& w, const DialogInput& in) {
        // The dialog has refused a list that names no data column.
        std::vector<int> columns = ColumnList::parse(in.text, w.lstGrid->ColumnCount());
        // An empty list starts nothing.
        if (!columns.empty()) startDuplicates(w, std::move(columns), in.origin);
    });
}

} // namespace tasks::find
