/*
 * Starts grid tasks on the job thread under the window's single busy state, and turns the scope
 * option into the list of columns a task will visit.
 */
#include "tasks/frame/JobStart.h"

#include "mainwindow/JobThread.h"
#include "mainwindow/wMain.h"

#include <QRadioButton>

#include <numeric>

namespace tasks {

bool startJob(wMain& w, std::function<void(wMain&)> body, QPointer<QWidget> origin) {
    if (!w.tryBeginJob()) return false;
    if (origin) origin->hide();
    JobThread::start(std::move(body), [origin](wMain&) {
        if (origin) origin->close();
    });
    return true;
}

std::vector<int> dataColumns(const wMain& w) {
    // Column 0 is left out: with 4 columns this gives {1, 2, 3}; with none or one, an empty list.
    std::vector<int> columns(std::max(0, w.lstGrid->ColumnCount() - 1));
    std::iota(columns.begin(), columns.end(), 1);
    return columns;
}

std::optional<std::vector<int>> takeColumns(const wMain& w, ColumnRule rule) {
    if (rule == ColumnRule::Scope && w.pAllColumns) return dataColumns(w);
    if (!w.requireChosenColumn()) return std::nullopt;
    return std::vector<int>{w.pCurrentColumn};
}

void forceAllColumns(wMain& w) {
    w.rb1[0]->setChecked(true);
    w.rb1[1]->setChecked(false);
    w.pAllColumns = true;
}

} // namespace tasks
