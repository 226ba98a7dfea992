// The CSV, TAB, custom-delimited and text exports, and the save choice that starts any export
// (these four or the spreadsheet-typed one) on its thread.
#include "io/GridExport.h"
#include "io/Jobs.h"
#include "io/RowStatus.h"
#include "io/SaveFrame.h"
#include "io/Threads.h"

#include "app/FileTypes.h"
#include "app/mGeneralSettings.h"
#include "mainwindow/wMain.h"
#include "platform/text/TextCodec.h"

#include <QCheckBox>
#include <QLabel>

namespace io {

namespace {

// The save format that runSave is given, paired with the delimiter the rows are written with.
struct DelimitedWriter {
    SaveFormat format;
    QString (*delimiter)();   // nullptr: the text writer, column 1 alone
};

QString tabDelimiter() { return QStringLiteral("\t"); }
QString customDelimiter() { return mGeneralSettings::GETpCustomDelim(); }

// Of the four writers, only kCustom has true as its second format field; kText alone has no
// message text.
const DelimitedWriter kCSV{{"You Cannot Save a Text File as a CSV ...", false, FileTypes::pCSV, "Save CSV File",
                            "Vellumax.csv", "CSV Save Complete ...  ["},
                           fCSVDelimiter};
const DelimitedWriter kTAB{{"You Cannot Save a Text File as TAB ...", false, FileTypes::pText, "Save TAB File",
                            "Vellumax.txt", "TAB Save Complete ...  ["},
                           tabDelimiter};
const DelimitedWriter kCustom{{"You Cannot Save a Text File as CUSTOM ...", true, FileTypes::pText,
                               "Save Custom Delimited File", "Vellumax.txt", "CUSTOM Save Complete ...  ["},
                              customDelimiter};
const DelimitedWriter kText{{nullptr, false, FileTypes::pText, "Save Text File", "Vellumax.txt",
                             "TEXT Save Complete ...  ["},
                            nullptr};

// runSave is given the format and a callback that receives the chosen path, builds the row layout,
// and writes through saveThrough in the main window's encoding.
void save(wMain& w, const DelimitedWriter& writer) {
    runSave(w, writer.format, [&](const QString& path) {
        // What the job works on is fixed as it starts.
        const platform::GridStore& grid = w.lstGrid->store();
        RowLayout layout;
        if (writer.delimiter) {
            // The delimiter function is called on every save, so a custom delimiter is read as the
            // settings hold it then.
            layout.delimiter = writer.delimiter();
            layout.columnEnd = grid.ColumnCount();
            layout.quote = true;
        } else {
            layout.columnEnd = 2;  // column 1 even when the grid has no data column: an empty line
        }
        // When chkSRO is checked, the selection flags are copied once and their address is passed
        // to writeRows; otherwise nullptr is passed.
        const bool selectedOnly = w.chkSRO->isChecked();
        const std::vector<bool> selected = selectedOnly ? grid.SelectionFlags() : std::vector<bool>();
        return saveThrough(path, w.pEncoding, [&](platform::LineWriter& out) {
            // The status and progress are set from inside the writer callback, once saveThrough
            // has opened the output.
            w.lblInfo->setText(kSavingStatus);
            showProgress(w);
            writeRows(grid, layout, selectedOnly ? &selected : nullptr, out, RowStatus(w, kSavingStatus), {true});
        });
    });
}

} // namespace

// The four entry points differ only in the writer they pass.
void sSaveCSV(wMain& w) { save(w, kCSV); }
void sSaveTAB(wMain& w) { save(w, kTAB); }
void sSaveCustom(wMain& w) { save(w, kCustom); }
void sSaveText(wMain& w) { save(w, kText); }

// The format name is looked up in a table of five names with their thread starters; startNamed is
// given both.
void sSaveChoice(wMain& w, const QString& format) {
    static const NamedThread kThreads[] = {
        {"CSV", startThread<tSaveCSV>},       {"TAB", startThread<tSaveTAB>}, {"Text", startThread<tSaveText>},
        {"Custom", startThread<tSaveCustom>}, {"XLS", startThread<tSaveXLS>},
    };
    startNamed(w, format, kThreads);
}

} // namespace io
