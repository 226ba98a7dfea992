/*
 * Times grid operations on a platform::ListBox and its GridStore without any files. Each step runs
 * one piece of work and prints a JSON line with its seconds, row count and peak resident memory.
 * runGridBench fills the box, shows it, then scrolls, selects, removes, rewrites and deletes rows
 * in a fixed order, each step working on what the step before left. It then refills while the
 * event loop runs, and last measures a bare store of one million rows. When no application object
 * exists it creates its own, offscreen unless a platform is already chosen.
 */
#include "bench/GridBench.h"

#include "bench/ProcessMemory.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/ListBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QAbstractItemModel>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <malloc.h>

namespace {

// Runs one step and prints its line; `extra` is evaluated after the work (more JSON fields).
void step(const char* name, const std::function<int()>& rowCount, const std::function<void()>& work,
          const std::function<QString()>& extra = {}) {
    // rowCount and extra are only called after the work, so they report the state the step left.
    QElapsedTimer t;
    t.start();
    work();
    const double seconds = t.nsecsElapsed() / 1e9;
    // peak_rss_mb is VmHWM, the process's highest resident size so far, so it never falls from one
    // step to the next.
    std::printf("{\"step\":\"%s\",\"seconds\":%.4f,\"rows\":%d,\"peak_rss_mb\":%.1f%s}\n", name, seconds,
                rowCount(), statusMb("VmHWM"), extra ? qPrintable(extra()) : "");
    std::fflush(stdout);
}

// Starts with a comma so it can be appended inside a JSON object; megabytes("store_mb", 12.34)
// gives ,"store_mb":12.3.
QString megabytes(const char* key, double mb) { return QStringLiteral(",\"%1\":%2").arg(QLatin1String(key)).arg(mb, 0, 'f', 1); }

// Cells of about ten characters from a small pool, so the fill measures the grid, not the text.
class CellPool {
public:
    CellPool() {
        // 997 texts of ten characters: i = 0 gives "v00000-000" and i = 1 gives "v07919-001".
        for (int i = 0; i < 997; ++i) texts_.append(QStringLiteral("v%1-%2").arg(i * 7919 % 100000, 5, 10, QLatin1Char('0')).arg(i % 1000, 3, 10, QLatin1Char('0')));
    }
    // The view points into texts_, so it is only good while the pool lives.
    QStringView at(int row, int column) const { return texts_[(row * 31 + column) % texts_.size()]; }

private:
    QStringList texts_;
};

// Adds the rows; with `slice`, lets the event loop run whenever a slice of time is used up, as
// an import on a cooperative thread does, so a shown grid refreshes while it fills.
void fill(platform::GridStore& store, int rows, int columns, const CellPool& pool,
          const std::function<void()>& slice = {}) {
    store.SetColumnCount(columns);
    store.ReserveRows(rows);
    std::vector<QStringView> cells(static_cast<std::size_t>(columns));
    QString number;
    QElapsedTimer sliceTime;
    sliceTime.start();
    for (int r = 0; r < rows; ++r) {
        number.setNum(r + 1);
        // Column 0 holds the row number from 1; its view into `number` is only good until the next
        // setNum.
        cells[0] = number;
        for (int c = 1; c < columns; ++c) cells[static_cast<std::size_t>(c)] = pool.at(r, c);
        store.AddRow(std::span<const QStringView>(cells));
        // The clock is read once every 1024 rows, and the slice runs only when at least 10 ms have
        // passed since the last one.
        if (slice && (r & 1023) == 0 && sliceTime.elapsed() >= 10) {
            slice();
            sliceTime.restart();
        }
    }
}

// What a task does: read each data cell, change it, write it back, for up to `cellLimit` cells.
void rewriteCells(platform::GridStore& store, long long cellLimit, const std::function<void(QString&)>& change) {
    // Column 0 is skipped; the limit counts cells across rows, so with 500,000 rows of 60 data
    // cells a 10,000,000 limit covers 166,666 full rows and 40 cells of the next.
    long long visited = 0;
    const int rows = store.ListCount();
    const int columns = store.ColumnCount();
    for (int r = 0; r < rows && visited < cellLimit; ++r) {
        for (int c = 1; c < columns && visited < cellLimit; ++c, ++visited) {
            QString text = store.Cell(r, c);
            change(text);
            store.SetCell(r, c, text);
        }
    }
}

void settle(platform::ListBox& box) {
    // Handles the view's pending work and queued events inside the step, so their cost is counted
    // in its time.
    box.UpdateNow();
    QApplication::processEvents();
}

} // namespace

int runGridBench(int argc, char** argv) {
    // Defaults to 1,000,000 rows of 61 columns (row number plus 60 data cells); text that is not a
    // number gives 0, which is allowed for rows but refused for columns.
    const int rows = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const int columns = argc > 3 ? std::atoi(argv[3]) : 61;
    if (rows < 0 || columns < 1) {
        std::fprintf(stderr, "usage: vellumax-bench grid [ROWS] [COLS]\n");
        return 2;
    }
    std::unique_ptr<QApplication> ownApp;
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static because QApplication keeps a reference to argc, which must outlive the
        // application object.
        static int appArgc = 1;
        ownApp = std::make_unique<QApplication>(appArgc, argv);
    }
    const CellPool pool;

    {
        // The box lives in this block, so it is destroyed before malloc_trim and the bare-store
        // measurement.
        auto box = std::make_unique<platform::ListBox>();
        box->resize(1000, 600);
        box->SetHasHeading(true);
        box->SetDefaultRowHeight(24);
        box->SetTwoColourRows(true);
        platform::GridStore& store = box->store();
        const auto count = [&] { return store.ListCount(); };

        step("fill", count, [&] { fill(store, rows, columns, pool); },
             [&] { return megabytes("store_mb", store.MemoryUsage() / 1048576.0); });
        step("show_layout", count, [&] {
            box->show();
            settle(*box);
        });
        step("scroll_to_end", count, [&] {
            box->SetScrollPosition(store.ListCount() - 1);
            settle(*box);
        });
        step("select_every_other_row", count, [&] {
            // Selects rows 0, 2, 4 and so on.
            for (int r = 0; r < store.ListCount(); r += 2) store.SetSelected(r, true);
            settle(*box);
        });
        step("select_all", count, [&] {
            store.SelectAll();
            settle(*box);
        });
        step("clear_selection", count, [&] {
            // A list index of -1 clears the selection.
            store.SetListIndex(-1);
            settle(*box);
        });
        step("remove_every_other_row", count, [&] {
            std::vector<bool> remove(static_cast<std::size_t>(store.ListCount()));
            // Marks the even indexes, so 1,000,000 rows become 500,000.
            for (std::size_t r = 0; r < remove.size(); r += 2) remove[r] = true;
            store.RemoveRows(remove);
            settle(*box);
        });
        // Same length (rewritten in place) and one character longer (the row is resized).
        const long long cellLimit = 10000000;
        // Both rewrites run on the rows left after the removal.
        step("rewrite_10m_cells_same_length", count, [&] {
            rewriteCells(store, cellLimit, [](QString& t) { t[0] = QLatin1Char('W'); });
            settle(*box);
        });
        step("rewrite_10m_cells_longer", count, [&] {
            rewriteCells(store, cellLimit, [](QString& t) { t.append(QLatin1Char('!')); });
            settle(*box);
        });
        step("delete_all_rows", count, [&] {
            store.DeleteAllRows();
            settle(*box);
        });
        int refreshes = 0;
        // Connected after delete_all_rows, so only the insertions of the next fill are counted.
        QObject::connect(box->model(), &QAbstractItemModel::rowsInserted, [&] { ++refreshes; });
        step("fill_while_shown", count, [&] {
            // Processing events during the fill lets the shown view handle the insertions as they
            // come.
            fill(store, rows, columns, pool, [] { QApplication::processEvents(); });
            settle(*box);
        }, [&] { return QStringLiteral(",\"row_insertions\":%1").arg(refreshes); });
    }
    // Returns freed heap from the box to the system, so the VmRSS baseline below does not include
    // memory kept from it.
    malloc_trim(0);

    // The store alone for a grid the size of a 110 MB CSV file: 1,000,000 rows of ten cells.
    const double rssBefore = statusMb("VmRSS");
    platform::GridStore store;
    // Eleven columns: the row number plus ten data cells; rss_growth_mb is current VmRSS minus the
    // value taken before the store existed.
    step("store_1m_x_10", [&] { return store.ListCount(); }, [&] { fill(store, 1000000, 11, pool); },
         [&] {
             return megabytes("store_mb", store.MemoryUsage() / 1048576.0) + megabytes("rss_mb", statusMb("VmRSS")) +
                    megabytes("rss_growth_mb", statusMb("VmRSS") - rssBefore);
         });
    return 0;
}
