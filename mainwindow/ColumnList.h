#pragma once
// The column list typed into the columns dialog, read as data columns of the grid.
#include <QString>

#include <vector>

namespace ColumnList {

// Whole numbers separated by blanks, tabs, commas or line breaks. Keeps the numbers that name a
// data column (1 .. columnCount-1), ascending, each once; anything else is skipped.
// An empty result means the list names no data column.
std::vector<int> parse(const QString& text, int columnCount);

} // namespace ColumnList
