#pragma once
// How clicks and keys choose rows, written straight into the store's selection flags: a click
// selects one row; with several rows allowed, Shift extends from the anchor and Ctrl toggles.
#include "platform/grid/GridStore.h"

#include <Qt>

namespace platform {

class GridSelectionInput {
public:
    explicit GridSelectionInput(GridStore& store) : store_(store) {}

    // One row at a time, or several (the default).
    void setMultiple(bool on) { multiple_ = on; }

    // The row keyboard moves start from, and the fixed end of Shift ranges (-1: none).
    int current() const { return current_; }
    int anchor() const { return anchor_; }

    // A mouse press on `row`; -1 for the empty space below the rows, which clears the selection.
    void press(int row, Qt::KeyboardModifiers modifiers);
    // Keyboard: moves the current row to `row` (clamped); Shift extends from the anchor, Ctrl
    // moves without changing the selection.
    void moveTo(int row, Qt::KeyboardModifiers modifiers);
    void selectAll();
    // After the rows changed shape: keeps current and anchor inside the grid.
    void clamp();

private:
    void selectFromAnchor(int row, bool keepOthers);

    GridStore& store_;
    int current_ = -1;
    int anchor_ = -1;
    bool multiple_ = true;
};

} // namespace platform
