/*
 * Builds the spreadsheet-typed export on the shared save frame: sSaveXLS hands runSave its guards
 * and dialog texts, runSave calls back with the chosen path, and sSaveToExcel streams a title, the
 * headings and the rows through saveThrough's UTF-8 writer.
 */
#include "io/eExcelOutput.h"

#include "io/GridExport.h"
#include "io/Jobs.h"
#include "io/RowStatus.h"
#include "io/SaveFrame.h"

#include "app/FileTypes.h"
#include "app/mProgramInfo.h"
#include "mainwindow/wMain.h"
#include "platform/threads/CooperativeThread.h"
#include "platform/grid/ListBox.h"
#include "platform/text/TextCodec.h"

#include <QCheckBox>
#include <QLabel>

namespace eExcelOutput {

io::SaveOutcome sSaveToExcel(wMain& w, platform::ListBox& grid, const QString& file) {
    if (file.isEmpty()) return {};
    w.lblInfo->setText(io::kSavingStatus);
    const bool selectedOnly = w.chkSRO->isChecked();
    // Flags are copied only when selected rows alone are written; otherwise writeRows gets nullptr
    // instead.
    const std::vector<bool> selected = selectedOnly ? grid.store().SelectionFlags() : std::vector<bool>();
    const int columns = grid.ColumnCount();
    return io::saveThrough(file, QByteArrayLiteral("UTF-8"), [&](platform::LineWriter& out) {
        QString& line = out.buffer();
        line += QStringLiteral("Output from Vellumax Professional by Tessaline Version: ") +
                mProgramInfo::GETpProgramVersion() + QStringLiteral("\r\r");
        if (grid.HasHeading()) {
            // Headings start at column 1, so column 0's heading is not written.
            for (int c = 1; c < columns; ++c) {
                line += grid.Heading(c);
                line += u'\t';
                platform::yield();
            }
            line += u'\r';
        }
        // The title and headings are handed to the writer before writeRows adds the rows.
        out.lineDone();
        // Cells are quoted as the TAB export quotes them, so that every row stays one line.
        const io::RowLayout layout{1, columns, QStringLiteral("\t"), true};
        io::writeRows(grid.store(), layout, selectedOnly ? &selected : nullptr, out,
                      io::RowStatus(w, io::kSavingStatus), {true});
    });
}

} // namespace eExcelOutput

namespace io {

void sSaveXLS(wMain& w) {
    // Refused for grids that came from a text import; no custom delimiter is needed.
    static const SaveFormat kXLS{"You Cannot Save a Text File as XLS ...", false, FileTypes::pExcel, "Save XLS File",
                               "Vellumax.xls", "XLS Save Complete ...  ["};
    runSave(w, kXLS, [&](const QString& path) {
        showProgress(w);
        return eExcelOutput::sSaveToExcel(w, *w.lstGrid, path);
    });
}

} // namespace io
