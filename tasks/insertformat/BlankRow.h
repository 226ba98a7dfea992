#pragma once
// "Insert Blank Row": one row reading "NEW" in column 0 above the current row, at once on the
// main thread.
class wMain;

namespace tasks::insertformat {

// With no current row the new row goes to the end of the grid. Does nothing while a job runs.
void aInsertBlankRow(wMain& w);

} // namespace tasks::insertformat
