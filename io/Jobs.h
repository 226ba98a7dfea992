#pragma once
// The main window's imports and exports. The main window reaches them through the starters that
// io::registerJobs() adds; the tests and the bench call them directly.
#include <QString>

class wMain;

namespace io {

// Starts the import of the format "CSV", "TAB" or "Text" on its thread; any other name, or a
// running job, starts nothing.
void sOpenChoice(wMain& w, const QString& format);
void sOpenCSV(wMain& w);
void sOpenTAB(wMain& w);
void sOpenText(wMain& w);

// Starts the export of the format "CSV", "TAB", "Text", "Custom" or "XLS" on its thread; any other
// name, or a running job, starts nothing.
void sSaveChoice(wMain& w, const QString& format);
void sSaveCSV(wMain& w);
void sSaveTAB(wMain& w);
void sSaveCustom(wMain& w);
void sSaveText(wMain& w);
void sSaveXLS(wMain& w);

// The CSV delimiter of the settings; "," when it is empty.
QString fCSVDelimiter();

} // namespace io
