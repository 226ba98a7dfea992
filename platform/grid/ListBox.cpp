/*
 * Shows a GridStore through a QTableView, with selection, keys and mouse handled by
 * GridSelectionInput on the store instead of Qt's selection model. Store signals only start a
 * single-shot 16 ms timer; when it fires, applyPendingChanges reads the changed-row range, takes
 * the change mask and updates model shape, layout, scroll position and painting in one step.
 * Column widths come from a width string with user-dragged sizes laid over it, and row height
 * follows the font unless fixed.
 */
#include "platform/grid/ListBox.h"

#include "platform/grid/GridColumnWidths.h"
#include "platform/grid/GridModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace platform {

namespace {

// One refresh per frame at most, whatever the number of store changes in between.
constexpr int kRefreshIntervalMs = 16;
constexpr int kRowPaddingPixels = 4;

} // namespace

ListBox::ListBox(QWidget* parent)
    : QTableView(parent),
      store_(new GridStore(this)),
      model_(new GridModel(store_, this)),
      delegate_(new GridDelegate(store_, &look_, this)),
      input_(*store_) {
    setModel(model_);
    setItemDelegate(delegate_);
    // Selection is the store's; Qt's selection model stays empty.
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);  // Tab leaves the grid, as from any list box
    setSortingEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setMouseTracking(true);
    // Per-item vertical scrolling makes the scroll bar's value a row number, which ScrollPosition,
    // SetScrollPosition and ensureRowVisible rely on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    updateRowHeight();

    QHeaderView* heading = horizontalHeader();
    heading->hide();
    heading->setSectionsClickable(true);
    heading->setSortIndicatorShown(false);
    heading->setHighlightSections(false);
    heading->setStretchLastSection(false);
    heading->setSectionResizeMode(QHeaderView::Interactive);
    connect(heading, &QHeaderView::sectionPressed, this, &ListBox::headerPressed);
    connect(heading, &QHeaderView::sectionResized, this, &ListBox::onSectionResized);

    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(kRefreshIntervalMs);
    connect(&refreshTimer_, &QTimer::timeout, this, &ListBox::applyPendingChanges);
    // All four store signals lead to the same timer, so any burst of store changes costs one
    // refresh.
    for (auto signal : {&GridStore::rowsChanged, &GridStore::cellsChanged, &GridStore::selectionChanged,
                        &GridStore::columnsChanged})
        connect(store_, signal, this, &ListBox::scheduleRefresh);
    applyColumnWidths();
}

ListBox::~ListBox() = default;

// --- batched refresh ---

void ListBox::scheduleRefresh() {
    // Not restarted when already running, so a steady stream of changes still refreshes every 16
    // ms instead of waiting for a pause.
    if (!refreshTimer_.isActive()) refreshTimer_.start();
}

void ListBox::applyPendingChanges() {
    // Stopped here because UpdateNow calls this directly while the timer may be pending.
    refreshTimer_.stop();
    // The range is read before TakeChanges, which resets it.
    const int first = store_->ChangedFirstRow();
    const int last = store_->ChangedLastRow();
    const unsigned changes = store_->TakeChanges();
    constexpr unsigned reshaped = GridStore::RowsRestructured | GridStore::ColumnsChanged;
    // Rows added below a full viewport change nothing on screen but the scroll bar.
    const bool onlyBelow = !(changes & reshaped) && isVisible() && rowAt(viewport()->height() - 1) >= 0;
    if (model_->syncShape(changes)) {
        // A reset forgets the section sizes and the view's current index.
        input_.clamp();
        applyColumnWidths();
    }
    if (changes & (GridStore::RowsAppended | reshaped)) {
        // Scroll ranges follow the new shape now, not at the next paint.
        quietLayout_ = onlyBelow && !(changes & reshaped);
        executeDelayedItemsLayout();
        quietLayout_ = false;
    }
    if (changes & GridStore::RowsCleared) {
        // A new grid starts at its first row and column, whatever the grid before showed.
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    }
    if (changes & GridStore::CellsChanged) model_->rowsChanged(first, last);
    if ((changes & GridStore::SelectionChanged) && rowsShown(first, last)) viewport()->update();
    // A pending scroll is applied last, after the layout, so its range already counts rows added
    // with it.
    if (pendingScroll_ >= 0) {
        verticalScrollBar()->setValue(pendingScroll_);
        pendingScroll_ = -1;
    }
}

bool ListBox::rowsShown(int first, int last) const {
    // No recorded range shows nothing. bottom < 0 means the rows end above the viewport's foot, so
    // every row from top on is shown; with top 10 and bottom 40, rows 35..50 count as shown, rows
    // 0..9 do not.
    if (first < 0) return false;
    const int top = rowAt(0);
    const int bottom = rowAt(viewport()->height() - 1);
    return top >= 0 && last >= top && (bottom < 0 || first <= bottom);
}

void ListBox::doItemsLayout() {
    if (quietLayout_) updateGeometries();
    else QTableView::doItemsLayout();
}

void ListBox::UpdateNow() {
    applyPendingChanges();
    if (isVisible()) viewport()->repaint();
}

// --- headings and columns ---

bool ListBox::HasHeading() const { return !horizontalHeader()->isHidden(); }
void ListBox::SetHasHeading(bool on) { horizontalHeader()->setHidden(!on); }
QString ListBox::Heading(int column) const { return model_->heading(column); }
void ListBox::SetHeading(int column, const QString& text) { model_->setHeading(column, text); }

QString ListBox::ColumnWidths() const { return widths_; }

void ListBox::SetColumnWidths(const QString& widths) {
    widths_ = widths;
    userWidths_.clear();
    applyColumnWidths();
}

void ListBox::applyColumnWidths() {
    const int columns = model_->columnCount();
    QStringList entries = widths_.split(QLatin1Char(','));
    // Dragged widths replace the matching entries of the width string, padding it with "*":
    // widths_ "100,*" and userWidths_ {-1, -1, 80} over 3 columns give "100,*,80".
    for (std::size_t i = 0; i < userWidths_.size() && static_cast<int>(i) < columns; ++i) {
        if (userWidths_[i] < 0) continue;
        while (entries.size() <= static_cast<qsizetype>(i)) entries.append(QStringLiteral("*"));
        entries[static_cast<qsizetype>(i)] = QString::number(userWidths_[i]);
    }
    const std::vector<int> widths = ResolveColumnWidths(entries.join(QLatin1Char(',')), columns,
                                                        viewport()->width(), horizontalHeader()->minimumSectionSize());
    // With updates on, each resize looks up the section's place, which recomputes every section's
    // place after the previous resize: quadratic in the columns. Off, each resize is constant time.
    QHeaderView* heading = horizontalHeader();
    const bool updates = heading->updatesEnabled();
    // Set during the loop so onSectionResized does not record these sizes as user drags.
    applyingWidths_ = true;
    heading->setUpdatesEnabled(false);
    for (int c = 0; c < columns; ++c) heading->resizeSection(c, widths[static_cast<std::size_t>(c)]);
    heading->setUpdatesEnabled(updates);
    applyingWidths_ = false;
    if (updates) heading->viewport()->update();
}

void ListBox::onSectionResized(int column, int, int newSize) {
    if (applyingWidths_ || column < 0) return;
    if (userWidths_.size() <= static_cast<std::size_t>(column)) userWidths_.resize(static_cast<std::size_t>(column) + 1, -1);
    userWidths_[static_cast<std::size_t>(column)] = newSize;
}

void ListBox::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // Re-resolved on every resize, since the viewport width is an input to ResolveColumnWidths.
    applyColumnWidths();
}

void ListBox::SetColumnSortDirection(int, int) {}

// --- look ---

void ListBox::SetGridLinesHorizontal(int style) {
    look_.horizontalLines = style;
    viewport()->update();
}

void ListBox::SetGridLinesVertical(int style) {
    look_.verticalLines = style;
    viewport()->update();
}

void ListBox::SetTwoColourRows(bool on) {
    look_.twoColourRows = on;
    viewport()->update();
}

void ListBox::SetRowColours(const QColor& even, const QColor& odd) {
    look_.evenRows = even;
    look_.oddRows = odd;
    viewport()->update();
}

void ListBox::SetTextFont(const QString& family) {
    QFont f = font();
    f.setFamilies({family});
    setFont(f);
}

QString ListBox::TextFont() const { return font().family(); }

void ListBox::SetTextSize(int pixels) {
    QFont f = font();
    if (pixels > 0) f.setPixelSize(pixels);
    else f.setPointSizeF(QApplication::font().pointSizeF());
    setFont(f);
}

int ListBox::TextSize() const { return std::max(0, font().pixelSize()); }

void ListBox::SetDefaultRowHeight(int pixels) {
    // rowHeight_ -1 means the height follows the font; fontRowHeight_ is the height last derived
    // from the font.
    rowHeight_ = pixels > 0 ? pixels : -1;
    fontRowHeight_ = -1;
    updateRowHeight();
}

int ListBox::DefaultRowHeight() const {
    const int shown = verticalHeader()->defaultSectionSize();
    // Following the font with the header unchanged gives -1; a height set on the header directly
    // is reported as it stands.
    return rowHeight_ < 0 && shown != fontRowHeight_ ? shown : rowHeight_;
}

void ListBox::updateRowHeight() {
    // fontRowHeight_ records what the font last produced, so a header size differing from it was
    // set from outside and is adopted as fixed.
    QHeaderView* rows = verticalHeader();
    // A height set on the header directly is a fixed height too: a new font must not undo it.
    if (rowHeight_ < 0 && fontRowHeight_ >= 0 && rows->defaultSectionSize() != fontRowHeight_)
        rowHeight_ = rows->defaultSectionSize();
    // Example: font height 15 gives 19 when following the font; a fixed 12 with that font becomes
    // at least 15, or the line spacing if larger.
    const QFontMetrics metrics = fontMetrics();
    // A fixed height lower than the font's line would clip the letters: the line's wins then.
    const int height = rowHeight_ < 0 ? (fontRowHeight_ = metrics.height() + kRowPaddingPixels)
                                      : std::max({rowHeight_, metrics.height(), metrics.lineSpacing()});
    if (rowHeight_ >= 0) fontRowHeight_ = -1;
    if (rows->defaultSectionSize() != height) rows->setDefaultSectionSize(height);
}

void ListBox::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) updateRowHeight();
}

// --- scrolling ---

int ListBox::ScrollPosition() const { return pendingScroll_ >= 0 ? pendingScroll_ : verticalScrollBar()->value(); }

void ListBox::SetScrollPosition(int row) {
    // Applied with the next refresh, once the view knows about rows added meanwhile.
    pendingScroll_ = std::max(0, row);
    scheduleRefresh();
}

int ListBox::visibleRowCount() const {
    // Whole rows only, at least 1: a 390-pixel viewport with 20-pixel rows gives 19.
    return std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
}

void ListBox::ensureRowVisible(int row) {
    QScrollBar* bar = verticalScrollBar();
    const int top = bar->value();
    const int rows = visibleRowCount();
    // Scrolls only as far as needed: with top 100 and 19 visible rows, row 130 sets the top to
    // 112, placing it on the last visible line.
    if (row < top) bar->setValue(row);
    else if (row >= top + rows) bar->setValue(row - rows + 1);
}

// --- editing ---

void ListBox::SetEditable(bool on) { model_->setEditable(on); }

void ListBox::SetColumnEditable(int column, bool on) { model_->setColumnEditable(column, on); }

void ListBox::SetChosenColumn(int column) { model_->setChosenColumn(column); }
int ListBox::ChosenColumn() const { return model_->chosenColumn(); }

void ListBox::EditCell(int row, int column) {
    const QModelIndex index = model_->index(row, column);
    // Cells the model does not flag editable are left alone, so every click on a cell may call
    // this.
    if (!index.isValid() || !(model_->flags(index) & Qt::ItemIsEditable)) return;
    // Current, so the editor's Tab moves on from here; never selected on Qt's side.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    edit(index);
}

// --- mouse and keyboard ---

void ListBox::mousePressEvent(QMouseEvent* event) {
    // Other buttons are consumed without changing selection or focus.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos.y());
    const int column = columnAt(pos.x());
    // Only Shift and Ctrl reach the selection logic; other modifiers are dropped.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    pressPos_ = pos;
    dragging_ = false;
    // Only a plain press on a row can start a drag; on a selected row it drags the whole selection.
    pressRow_ = dragReorder_ && mods == Qt::NoModifier ? row : -1;
    // A press on an already selected row waits for release: a drag then moves the whole selection,
    // and a release without a drag selects that row alone.
    pressDeferred_ = pressRow_ >= 0 && store_->Selected(row);
    if (!pressDeferred_) input_.press(row, mods);
    // cellClicked and the edit attempt happen on every press on a cell, deferred or not.
    if (row >= 0 && column >= 0) {
        emit cellClicked(row, column);
        EditCell(row, column);
    }
    event->accept();
}

int ListBox::dropRowAt(int y) const {
    const int row = rowAt(y);
    // Outside the rows: above the top gives 0, below the last row gives rowCount(), the end.
    if (row < 0) return y < 0 ? 0 : model_->rowCount();
    // The row's upper half drops before it, the lower half after: with 20-pixel row 5 starting at
    // y 100, y 105 gives 5 and y 112 gives 6.
    return y >= rowViewportPosition(row) + rowHeight(row) / 2 ? row + 1 : row;
}

void ListBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if ((event->buttons() & Qt::LeftButton) && pressRow_ >= 0 && state() != EditingState) {
        // A drag starts only past the platform's drag distance; from then on the deferred press is
        // cancelled so the release does not reselect.
        if (!dragging_ && (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
            pressDeferred_ = false;
            dragging_ = true;
        }
        if (dragging_) {
            dropRow_ = dropRowAt(pos.y());
            viewport()->update();
        }
        event->accept();
        return;
    }
    // While the left button holds a press that may drag, the early return above keeps these hover
    // signals from being sent.
    const int row = rowAt(pos.y());
    const int column = columnAt(pos.x());
    emit cellHovered(row, column);
    emit mouseMoved(row, column, event->globalPosition().toPoint());
    event->accept();
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_) {
        dragging_ = false;
        // Dropping moves the store's selected rows to stand before the drop row; they stay
        // selected.
        store_->MoveSelectedRows(dropRow_);
        viewport()->update();
    } else if (pressDeferred_) {
        // The press held back at press time is applied now as a plain click.
        input_.press(pressRow_, Qt::NoModifier);
    }
    pressDeferred_ = false;
    pressRow_ = -1;
    event->accept();
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a quick pair counts as a press of its own (a Ctrl toggle, a new row).
    mousePressEvent(event);
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        input_.selectAll();
        event->accept();
        return;
    }
    const int rows = model_->rowCount();
    const int current = input_.current();
    int target;
    switch (event->key()) {
    // Up and Down from no current row both reach row 0; PageDown from 10 with 19 visible rows
    // targets 29, and targets past the ends are clamped below.
    case Qt::Key_Up: target = current < 0 ? 0 : current - 1; break;
    case Qt::Key_Down: target = current + 1; break;
    case Qt::Key_PageUp: target = current - visibleRowCount(); break;
    case Qt::Key_PageDown: target = std::max(current, 0) + visibleRowCount(); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = rows - 1; break;
    // Left and Right only scroll horizontally; they neither move the current row nor change the
    // selection.
    case Qt::Key_Left:
    case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(event->key() == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                                                         : QAbstractSlider::SliderSingleStepAdd);
        event->accept();
        return;
    default: QTableView::keyPressEvent(event); return;
    }
    if (rows > 0) {
        target = std::clamp(target, 0, rows - 1);
        input_.moveTo(target, event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
        ensureRowVisible(target);
    }
    event->accept();
}

void ListBox::keyboardSearch(const QString&) {
    // No type-ahead: matching it over a million rows would stall the window.
}

bool ListBox::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave) {
        emit cellHovered(-1, -1);
        emit mouseExited();
    }
    return QTableView::viewportEvent(event);
}

void ListBox::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (!dragging_ || dropRow_ < 0) return;
    // Where the dragged rows will land.
    const int rows = model_->rowCount();
    // The drop line sits at the top of the drop row, or under the last row when dropping at the
    // end; y 0 for an empty grid.
    const int y = dropRow_ < rows ? rowViewportPosition(dropRow_)
                                  : (rows > 0 ? rowViewportPosition(rows - 1) + rowHeight(rows - 1) : 0);
    QPainter p(viewport());
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.drawLine(0, y, viewport()->width(), y);
}

} // namespace platform
