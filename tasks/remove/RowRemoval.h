#pragma once
// "Remove Selected Row(s)" and "Remove Blank Rows": whole rows go in one pass; the row numbers
// of the rows that stay keep their texts.
#include "platform/grid/GridStore.h"

class wMain;

namespace tasks::remove {

// Every data cell (1 .. ColumnCount-1) of the row is empty; a grid without data columns has only blank rows.
bool isBlankRow(const platform::GridStore& grid, int row);

// The rows selected now are removed. False when another job runs.
bool startRemoveSelectedRows(wMain& w);
// The rows found blank are removed; the rows that stay end unselected. False when another job runs.
bool startRemoveBlankRows(wMain& w);

} // namespace tasks::remove
