#pragma once
// How a task starts: one job at a time, its inputs taken at the start, its dialog put away.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class wMain;

namespace tasks {

// Which cells of a row a task works on.
enum class ColumnRule {
    Scope,    // all data columns when "Apply to All Columns" is on, else the chosen column
    Current,  // the chosen column, whatever the scope option says
};

// Takes the busy state and runs `body` on a task thread. The dialog that started the task is
// hidden now and closed when the job ends, an exception included. Does nothing and returns false
// while another job runs.
bool startJob(wMain& w, std::function<void(wMain&)> body, QPointer<QWidget> origin = {});

// The columns the rule names at this moment, ascending. When it names one column and no data
// column is chosen, says so to the user and returns nothing.
std::optional<std::vector<int>> takeColumns(const wMain& w, ColumnRule rule);

// Every data column, 1 .. ColumnCount-1.
std::vector<int> dataColumns(const wMain& w);

// "Apply to All Columns" on; it stays for the tasks that follow.
void forceAllColumns(wMain& w);

} // namespace tasks
