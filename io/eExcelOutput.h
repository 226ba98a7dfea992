#pragma once
// The spreadsheet-typed file: a title line with the version, an empty line, the heading line when
// the grid shows its headings, then one line per row with a tab after every cell. UTF-8, CR line
// ends; headings are written as they are, and a cell holding a tab, CR or LF, or beginning with a
// double quote, is quoted as the TAB export quotes it (inner quotes doubled), so every row stays
// one line. Nothing is converted.
#include "io/SaveFrame.h"

class wMain;

namespace platform {
class ListBox;
}

namespace eExcelOutput {

// Writes `grid` (the window's) to `file`; the "SRO" box and the status line are the window's.
// Nothing happens for an empty file name.
io::SaveOutcome sSaveToExcel(wMain& w, platform::ListBox& grid, const QString& file);

} // namespace eExcelOutput
