/*
 * Turns presses and keyboard moves into writes on the store's selection flags, tracking current_,
 * where keyboard moves start, and anchor_, the fixed end of Shift ranges, both -1 until a row is
 * chosen. Ctrl and Shift count only when several rows are allowed; a Ctrl press toggles a row, a
 * Ctrl move only moves current_.
 */
#include "platform/grid/GridSelectionInput.h"

#include <algorithm>

namespace platform {

void GridSelectionInput::press(int row, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = multiple_ && (modifiers & Qt::ControlModifier);
    const bool shift = multiple_ && (modifiers & Qt::ShiftModifier);
    if (row < 0 || row >= store_.ListCount()) {
        if (!ctrl && !shift) store_.ClearSelection();
        return;
    }
    if (shift && anchor_ >= 0) {
        selectFromAnchor(row, ctrl);
    } else if (ctrl) {
        store_.SetSelected(row, !store_.Selected(row));
        anchor_ = row;
    } else {
        store_.SetListIndex(row);
        anchor_ = row;
    }
    current_ = row;
}

void GridSelectionInput::moveTo(int row, Qt::KeyboardModifiers modifiers) {
    const int count = store_.ListCount();
    if (count == 0) return;
    row = std::clamp(row, 0, count - 1);
    if (!multiple_) modifiers = Qt::NoModifier;
    if (modifiers & Qt::ShiftModifier) {
        // Shift with no anchor yet ranges from the current row, or from the target when there is
        // none: current 4, Shift+Down to 5 selects 4..5.
        if (anchor_ < 0) anchor_ = current_ < 0 ? row : current_;
        selectFromAnchor(row, false);
    } else if (!(modifiers & Qt::ControlModifier)) {
        store_.SetListIndex(row);
        anchor_ = row;
    }
    current_ = row;
}

void GridSelectionInput::selectAll() {
    if (multiple_) store_.SelectAll();
}

void GridSelectionInput::clamp() {
    const int last = store_.ListCount() - 1;
    current_ = std::min(current_, last);
    anchor_ = std::min(anchor_, last);
}

void GridSelectionInput::selectFromAnchor(int row, bool keepOthers) {
    if (!keepOthers) store_.ClearSelection();
    store_.SelectRange(anchor_, row);
}

} // namespace platform
