#pragma once
// Freeing many grid rows: each is its own heap block, and a million of them take a tenth of a
// second to free. A background thread frees them so the caller (the GUI thread, or the program
// closing its window) goes on at once.
#include "platform/grid/GridRow.h"

#include <vector>

namespace platform {

// Hands the rows to the background thread and returns at once.
void disposeRows(std::vector<GridRow>&& rows);

// Returns once every row handed over before the call is freed (tests and memory figures).
void waitForDisposal();

} // namespace platform
