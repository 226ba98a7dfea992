/*
 * Runs the CSV, TAB and Text imports for the main window. open() asks for a path and opens a
 * LineReader in the window's encoding. It then empties the grid and calls importDelimited or
 * importLines with parallel reading. Afterwards it shows the row count and elapsed time, and one
 * warning built from the summary. Each Reader entry gives the opened-type name, file type, caption
 * and delimiter; a null delimiter selects one row per line. sOpenChoice instead starts the
 * matching job thread by name.
 */
#include "io/GridImport.h"
#include "io/Jobs.h"
#include "io/RowStatus.h"
#include "io/SaveFrame.h"
#include "io/Threads.h"

#include "app/FileTypes.h"
#include "app/Vellumax.h"
#include "app/mCodebaseStd.h"
#include "app/mGeneralSettings.h"
#include "mainwindow/JobThread.h"
#include "mainwindow/wMain.h"
#include "platform/Seams.h"
#include "platform/text/TextCodec.h"

#include <QLabel>
#include <QRadioButton>
#include <QStringList>

namespace io {

namespace {

const QString kImportingStatus = QStringLiteral("Please Wait ... Importing Data ...");

struct Reader {
    const char* type;              // pOpenedType
    const FileType& (*fileType)();
    const char* caption;
    // Called only after the file has opened.
    QString (*delimiter)();        // nullptr: one row per line
};

const Reader kCSV{"CSV", FileTypes::pCSV, "Open CSV File", fCSVDelimiter};
const Reader kTAB{"TAB", FileTypes::ptab, "Open TAB File", [] { return QStringLiteral("\t"); }};
const Reader kText{"Text", FileTypes::pText, "Open Text File", nullptr};

// One warning after the import: what could not be read, and a quote read as a character.
void warnAfterImport(const ImportSummary& s, int maxRows) {
    const QString eol = platform::EndOfLine();
    QStringList lines;
    // strayQuoteLine is not part of lostData, so a stray quote alone gives only its own line,
    // without this heading.
    if (s.lostData()) lines << QStringLiteral("Some Data Could Not Be Imported ...");
    if (s.linesOverFieldCap)
        lines << QStringLiteral("Lines With More Than %1 Fields, the Rest Dropped: %2 ...")
                     .arg(kMaxFields)
                     .arg(s.linesOverFieldCap);
    if (s.rowsOverLimit)
        lines << QStringLiteral("Rows Beyond the Limit of %1, Not Read: %2 ...").arg(maxRows).arg(s.rowsOverLimit);
    if (s.undecodableBytes)
        lines << QStringLiteral("Bytes Not Readable in the Chosen Encoding: %1 ...").arg(s.undecodableBytes);
    if (s.readFailed) lines << QStringLiteral("The File Could Not Be Read to the End ...");
    if (s.strayQuoteLine)
        lines << QStringLiteral("The Quote Opened in Line %1 Is Never Closed: It Was Read as an Ordinary Character ...")
                     .arg(s.strayQuoteLine);
    // No lines, no message box.
    if (!lines.isEmpty()) mCodebaseStd::sDisplayWarningMessage(lines.join(eol));
}

void open(wMain& w, const Reader& reader) {
    // The dialog comes first: a cancel leaves the grid and everything else as it was.
    const QString path = platform::fileDialogs().openFile(&w, QString::fromLatin1(reader.caption),
                                                          reader.fileType().dialogFilter());
    // An empty path is a cancelled dialog: nothing has been changed yet.
    if (path.isEmpty()) return;
    platform::LineReader file(path, w.pEncoding);
    // A file that cannot be opened also leaves the grid as it was; the message gives the path and
    // the reader's error text.
    if (!file.open()) {
        const QString eol = platform::EndOfLine();
        mCodebaseStd::sDisplayWarningMessage(QStringLiteral("The File Could Not Be Opened ...") + eol + path + eol +
                                             file.errorString());
        return;
    }
    // Inputs are taken now; nothing done meanwhile changes them.
    const bool delimited = reader.delimiter != nullptr;
    const QString delimiter = delimited ? reader.delimiter() : QString();
    const int maxRows = AppOrThrow().GETpMaxRows();

    w.pOpenedType = QString::fromLatin1(reader.type);
    platform::ListBox& grid = *w.lstGrid;
    // The grid is emptied down to zero columns, so the import's first row widens it from nothing.
    grid.SetHasHeading(false);
    grid.DeleteAllRows();
    grid.SetColumnCount(0);
    w.lblCount->setText(QString());
    w.update();

    const double start = mCodebaseStd::fStartTimerValue();
    showProgress(w);
    w.lblInfo->setText(kImportingStatus);
    w.update();
    // The heading is switched back on before any rows arrive.
    grid.SetHasHeading(true);
    grid.SetGridLinesHorizontal(delimited ? 2 : 1);

    // The status text gets a trailing space before it goes to RowStatus.
    const RowProgress progress = RowStatus(w, kImportingStatus + u' ');
    // Every core decodes and parses; this thread only waits, adds the rows and keeps the window going.
    ImportOptions parallel;
    parallel.parallel = true;
    const ImportSummary s = delimited ? importDelimited(file, delimiter, maxRows, grid.store(), progress, parallel)
                                      : importLines(file, grid.store(), progress, parallel);
    if (!delimited) grid.SetColumnWidths(QStringLiteral("50,*"));

    w.lblCount->setText(QStringLiteral("Rows: ") + QString::number(s.rows));
    // Runs after the import, so every column the import made has its sort direction set to 0.
    for (int c = 0; c < grid.ColumnCount(); ++c) grid.SetColumnSortDirection(c, 0);
    if (!delimited) {
        // Only text imports change these two window settings.
        w.pAllColumns = true;
        w.rb1[0]->setChecked(true);
    }
    hideProgress(w);
    w.lblInfo->setText(QStringLiteral("Finished Import ...  [") + elapsedSecondsText(start) + QStringLiteral("s]"));
    // The warning comes last, after the status line already reads finished.
    warnAfterImport(s, maxRows);
}

} // namespace

QString fCSVDelimiter() {
    const QString d = mGeneralSettings::GETpCSVChar();
    // An empty setting falls back to a comma.
    return d.isEmpty() ? QStringLiteral(",") : d;
}

void sOpenCSV(wMain& w) { open(w, kCSV); }
void sOpenTAB(wMain& w) { open(w, kTAB); }
void sOpenText(wMain& w) { open(w, kText); }

void sOpenChoice(wMain& w, const QString& format) {
    // The table is built once and shared by every call.
    static const NamedThread kThreads[] = {
        {"CSV", startThread<tOpenCSV>}, {"TAB", startThread<tOpenTAB>}, {"Text", startThread<tOpenText>}};
    startNamed(w, format, kThreads);
}

} // namespace io
