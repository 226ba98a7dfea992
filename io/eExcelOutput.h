#pragma once
// The spreadsheet-typed file: a title line with the version, an empty line, the heading line when
// the grid shows its headings, then one line per row with a tab after every cell. UTF-8, CR line
// ends, nothing quoted or converted.
#include "io/SaveJob.h"

namespace platform {
class ListBox;
}

namespace eExcelOutput {

// Writes `grid` (the main window's) to `file`; the "SRO" box and the status line are the main
// window's. Nothing happens for an empty file name.
io::SaveOutcome sSaveToExcel(platform::ListBox& grid, const QString& file);

} // namespace eExcelOutput
