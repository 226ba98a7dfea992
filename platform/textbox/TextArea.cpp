/*
 * Shows the text of model_ in a scroll area, wrapped into rows by lines_, which is handed this
 * widget and asked for windows of laid-out lines. Uncommitted input-method text (preedit_) is
 * spliced into the paragraph holding the cursor, so offsets "shown" in that paragraph differ from
 * model offsets past the cursor; shownOffset and modelOffset convert between them. Each model edit
 * reaches textChange through the change listener, which updates lines_ and topPosition_ before
 * anything is drawn. The view's top is kept as a model position, and the scroll bar is derived
 * from the line counts in lines_. Layout of lines out of view goes on in 4 ms slices from a
 * zero-interval timer.
 */
#include "platform/textbox/TextArea.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Space between the frame and the text on every side, as Qt's own text boxes leave it.
constexpr int kMargin = 4;
// How long a slice of laying out lines not yet in view may take on the event loop.
constexpr int kLayoutSliceMs = 4;

} // namespace

TextArea::TextArea(QWidget* parent) : QAbstractScrollArea(parent), lines_(*this) {
    // Every model change goes through textChange, so lines_ and topPosition_ follow edits made by
    // any caller, not only this widget's own.
    model_.setChangeListener([this](const TextChange& c) { textChange(c); });
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Font and width are given before any text, so the first layout is made at the real wrap
    // width.
    lines_.setFont(font());
    lines_.setWidth(wrapWidth());
    setUpAccess();
}

TextArea::~TextArea() = default;

// ---- the text as shown ----

int TextArea::paragraphLength(int paragraph) const {
    // The preedit's characters count toward the paragraph that holds it, as lines_ sees it.
    return int(model_.paragraphLength(paragraph)) + (paragraph == preeditParagraph_ ? int(preedit_.size()) : 0);
}

// Built from the model text before the cursor offset `at`, the preedit, then the model text after
// it. With "abcd", the cursor at 2 and preedit "XY", the paragraph shows "abXYcd"; from 1, length
// 4: "b", then "XY", then line.mid(2, 1) = "c", giving "bXYc".
QString TextArea::paragraphText(int paragraph, int from, int length) const {
    const QStringView line = model_.paragraph(paragraph);
    if (paragraph != preeditParagraph_) return line.mid(from, length).toString();
    const int at = int(model_.position() - model_.paragraphStart(paragraph));
    const int size = int(preedit_.size());
    const int end = from + length;
    QString out;
    out.reserve(length);
    if (from < at) out += line.mid(from, std::min(end, at) - from);
    const int a = std::max(from, at);
    const int b = std::min(end, at + size);
    // A line end in uncommitted text is shown as a blank: the line it would end is not there yet.
    for (int i = a; i < b; ++i) {
        const QChar c = preedit_[i - at];
        out += c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator ? QChar(u' ') : c;
    }
    const int c = std::max(from, at + size);
    // c - size turns the shown offset back into a model offset, skipping the preedit's characters.
    if (c < end) out += line.mid(c - size, end - c);
    return out;
}

Qt::LayoutDirection TextArea::paragraphDirection(int paragraph) const {
    return model_.direction(paragraph, layoutDirection());
}

// Only offsets past the cursor move: one at the cursor stays before the preedit. With the cursor
// at 2 and a preedit of 2, model offset 3 shows at 5.
int TextArea::shownOffset(int paragraph, qsizetype offset) const {
    if (paragraph == preeditParagraph_ && offset > model_.position() - model_.paragraphStart(paragraph))
        return int(offset + preedit_.size());
    return int(offset);
}

// The inverse of shownOffset; a shown offset inside the preedit maps to the cursor. With at 2 and
// size 2: shown 3 gives 2, shown 5 gives 3.
qsizetype TextArea::modelOffset(int paragraph, int shown) const {
    if (paragraph != preeditParagraph_) return shown;
    const qsizetype at = model_.position() - model_.paragraphStart(paragraph);
    if (shown <= at) return shown;
    if (shown < at + preedit_.size()) return at;
    return shown - preedit_.size();
}

int TextArea::shownCursor(int paragraph) const {
    const qsizetype offset = model_.position() - model_.paragraphStart(paragraph);
    // Within the preedit the cursor sits where the input method placed it, preeditCursor_
    // characters into it.
    return paragraph == preeditParagraph_ ? int(offset) + preeditCursor_ : int(offset);
}

TextArea::Row TextArea::rowOf(qsizetype position) {
    const int p = model_.paragraphAt(position);
    return {p, lines_.lineOf(p, shownOffset(p, position - model_.paragraphStart(p)))};
}

TextArea::Row TextArea::cursorRow() {
    const int p = model_.paragraphAt(model_.position());
    return {p, lines_.lineOf(p, shownCursor(p))};
}

qsizetype TextArea::positionOf(const Row& row, int shown) const {
    return model_.paragraphStart(row.paragraph) + modelOffset(row.paragraph, shown);
}

bool TextArea::nextRow(Row& row) {
    if (lines_.hasLine(row.paragraph, row.line + 1)) {
        ++row.line;
        return true;
    }
    if (row.paragraph + 1 >= model_.paragraphCount()) return false;
    row = {row.paragraph + 1, 0};
    return true;
}

bool TextArea::previousRow(Row& row) {
    if (row.line > 0) {
        --row.line;
        return true;
    }
    if (row.paragraph == 0) return false;
    // Landing on the previous paragraph's last line needs that paragraph's exact line count, not
    // an estimate.
    row = {row.paragraph - 1, lines_.exactLineCount(row.paragraph - 1) - 1};
    return true;
}

// ---- scrolling ----

TextArea::Row TextArea::topRow() {
    // The model may have shrunk since topPosition_ was stored.
    topPosition_ = std::clamp<qsizetype>(topPosition_, 0, model_.size());
    return rowOf(topPosition_);
}

void TextArea::setTopRow(const Row& row) {
    // The top is held as the model position of the row's first character, so edits above it can
    // move it by position (see textChange).
    topPosition_ = positionOf(row, lines_.lineStart(row.paragraph, row.line));
    updateScrollBar();
    viewport()->update();
}

int TextArea::visibleRows() const {
    // Only whole rows count, and at least one, however small the viewport.
    return std::max(1, int((viewport()->height() - kMargin) / lines_.lineHeight()));
}

// -1 for a row above the top. The walk stops once n passes `most`, so a row far below comes back
// as most + 1 rather than its real distance; callers compare the result with the rows in view.
int TextArea::rowsFromTop(const Row& row, int most) {
    Row r = topRow();
    if (row.paragraph < r.paragraph || (row.paragraph == r.paragraph && row.line < r.line)) return -1;
    int n = 0;
    while ((r.paragraph != row.paragraph || r.line != row.line) && n <= most && nextRow(r)) ++n;
    return n;
}

qreal TextArea::wrapWidth() const { return viewport()->width() - 2 * kMargin; }

bool TextArea::cursorInView() {
    const int visible = visibleRows();
    const int below = rowsFromTop(cursorRow(), visible);
    return below >= 0 && below < visible;
}

void TextArea::updateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    const int visible = visibleRows();
    // No room is left empty below the text while there is text above the view. The rows from the
    // top one on are counted as laid out, not estimated, as far as a view holds.
    Row top = topRow();
    Row last = top;
    int rows = 1;
    while (rows < visible && nextRow(last)) ++rows;
    if (rows < visible) {
        const Row moved = viewTopEndingAt(last);
        if (moved.paragraph != top.paragraph || moved.line != top.line) {
            top = moved;
            topPosition_ = positionOf(top, lines_.lineStart(top.paragraph, top.line));
            viewport()->update();
        }
    }
    // The value is exact for the top row; `most` is at least the value because totalLines() may
    // still be an estimate lower than it.
    const int value = lines_.linesBefore(top.paragraph) + top.line;
    const int most = std::max(value, lines_.totalLines() - visible);
    // scrollContentsBy ignores the range and value changes made here, which would otherwise move
    // the top again.
    settingScrollBar_ = true;
    bar->setRange(0, most);
    bar->setPageStep(visible);
    bar->setSingleStep(1);
    bar->setValue(value);
    settingScrollBar_ = false;
}

void TextArea::showScrollBarIfNeeded() {
    QScrollBar* bar = verticalScrollBar();
    const int visible = visibleRows();
    // Only where the text surely overfills the view: a close call is left to the exact count.
    if (verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded || bar->isVisibleTo(this) ||
        lines_.totalLines() <= 2 * visible)
        return;
    settingScrollBar_ = true;
    bar->setRange(0, lines_.totalLines() - visible);
    settingScrollBar_ = false;
    // The scroll area places its scroll bar and viewport now rather than after the event loop's turn.
    const bool keep = showingScrollBar_;
    showingScrollBar_ = true;
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &request);
    showingScrollBar_ = keep;
}

void TextArea::scrollContentsBy(int, int) {
    if (settingScrollBar_) return;
    QScrollBar* bar = verticalScrollBar();
    // The value is also checked above 0, so a bar with no range keeps going through lineAtNumber.
    if (bar->value() == bar->maximum() && bar->value() > 0) {
        // The bar at its end shows the text's last rows, whatever the rows above are estimated at.
        const int p = model_.paragraphCount() - 1;
        setTopRow(viewTopEndingAt({p, lines_.exactLineCount(p) - 1}));
        return;
    }
    // Any other value is turned into a row by lines_, whose count above that row may be estimated.
    const auto [p, line] = lines_.lineAtNumber(bar->value());
    setTopRow({p, line});
}

void TextArea::ensureCursorVisible() {
    const Row cursor = cursorRow();
    const int visible = visibleRows();
    const int below = rowsFromTop(cursor, visible);
    // A cursor above the view becomes the top row; one below it becomes the bottom row.
    if (below < 0) {
        setTopRow(cursor);
    } else if (below >= visible) {
        setTopRow(viewTopEndingAt(cursor));
    }
}

TextArea::Row TextArea::viewTopEndingAt(Row row) {
    // Steps back up to visibleRows() - 1 rows, stopping at the text's first row.
    for (int i = 1; i < visibleRows() && previousRow(row); ++i) {
    }
    return row;
}

QPointF TextArea::rowOrigin(int rowsBelowTop) const {
    return {qreal(kMargin), kMargin + rowsBelowTop * lines_.lineHeight()};
}

void TextArea::scheduleLayoutWork() {
    // Only while shown: hideEvent stops the timer, and showEvent schedules it again.
    if (isVisible() && lines_.hasWork() && !workTimer_.isActive()) workTimer_.start(0, this);
}

// ---- the text ----

void TextArea::setText(const QString& text) {
    cancelPreedit();
    model_.setText(text);
    topPosition_ = 0;
    desiredX_ = -1;
    // One slice of layout runs at once, so the scroll bar below is set from lines laid out rather
    // than estimated where the text is short.
    lines_.work(QDeadlineTimer(kLayoutSliceMs));
    showScrollBarIfNeeded();
    updateScrollBar();
    viewport()->update();
    updateMicroFocus();
    tellCursor();
    emit textChanged();
    emit cursorPositionChanged();
}

void TextArea::insertText(const QString& text) {
    editText([&] { model_.insert(text); });
}

void TextArea::setSelection(int anchor, int position) {
    dropPreedit();
    model_.setSelection(anchor, position);
    cursorMoved();
}

void TextArea::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    viewport()->update();
    tellReadOnly();
}

// Paragraphs after the first that the change touched are replaced whole; the first is edited from
// the change's offset to its end. With paragraphsBefore 1 and paragraphsAfter 2 (a line end
// typed), one paragraph is inserted after `first`.
void TextArea::textChange(const TextChange& c) {
    ++edits_;
    const int first = c.firstParagraph;
    const int offset = int(c.from - model_.paragraphStart(first));
    if (c.paragraphsBefore != 1 || c.paragraphsAfter != 1)
        lines_.replaceParagraphs(first + 1, c.paragraphsBefore - 1, c.paragraphsAfter - 1);
    // Old and new tails of the first paragraph, both measured from `offset`.
    lines_.editParagraph(first, offset, int(c.firstLengthBefore) - offset, int(model_.paragraphLength(first)) - offset);
    // A top after the removed range shifts by the net change: top 50, from 10, removed 5, added 2
    // gives 47. A top inside the removed range goes to its start.
    if (topPosition_ >= c.from + c.removed)
        topPosition_ += c.added - c.removed;
    else if (topPosition_ > c.from)
        topPosition_ = c.from;
    scheduleLayoutWork();
    tellTextChange(c);
}

void TextArea::editText(const std::function<void()>& edit) {
    // The preedit goes first, so offsets in the model and in lines_ agree while the edit runs.
    cancelPreedit();
    // textChange counts each model change in edits_, so a comparison shows whether the edit
    // changed the text at all.
    const quint64 before = edits_;
    const qsizetype position = model_.position();
    edit();
    desiredX_ = -1;
    showCursor();
    if (edits_ != before) emit textChanged();
    if (model_.position() != position) emit cursorPositionChanged();
}

void TextArea::cursorMoved(bool keepDesiredX, bool intoView) {
    if (!keepDesiredX) desiredX_ = -1;
    showCursor(intoView);
    emit cursorPositionChanged();
}

void TextArea::showCursor(bool intoView) {
    restartBlink();
    showScrollBarIfNeeded();
    if (intoView) ensureCursorVisible();
    updateScrollBar();
    viewport()->update();
    updateMicroFocus();
    tellCursor();
}

void TextArea::cancelPreedit() {
    if (preedit_.isEmpty()) return;
    // Tells the input method its composition is gone as well; dropPreedit alone only clears the
    // local copy.
    QGuiApplication::inputMethod()->reset();
    dropPreedit();
}

void TextArea::moveCursor(qsizetype position, bool keepAnchor) {
    dropPreedit();
    model_.moveTo(position, keepAnchor);
    cursorMoved();
}

void TextArea::dropPreedit() {
    if (preedit_.isEmpty()) return;
    const int p = preeditParagraph_;
    // Taken before the preedit is cleared: lines_ is told that its `size` shown characters at `at`
    // are gone.
    const int at = int(model_.position() - model_.paragraphStart(p));
    const int size = int(preedit_.size());
    preedit_.clear();
    preeditFormats_.clear();
    preeditParagraph_ = -1;
    lines_.editParagraph(p, at, size, 0);
    scheduleLayoutWork();
    viewport()->update();
}

void TextArea::restartBlink() {
    cursorOn_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // Each tick toggles the cursor, so a flash time is two ticks; a flash time of 0 leaves the
    // cursor on.
    if (hasFocus() && flash > 0)
        blinkTimer_.start(flash / 2, this);
    else
        blinkTimer_.stop();
    viewport()->update();
}

// ---- geometry ----

qreal TextArea::cursorX() {
    const Row row = cursorRow();
    const WrappedLines::Window w = lines_.window(row.paragraph, row.line, 1);
    // w.base is the shown offset where the window's first line starts, so offsets into the layout
    // are relative to it.
    return w.line(0).cursorToX(shownCursor(row.paragraph) - w.base);
}

qsizetype TextArea::positionInRow(const Row& row, qreal x) {
    const WrappedLines::Window w = lines_.window(row.paragraph, row.line, 1);
    int shown = w.base + w.line(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
    // Past the end of a line that wraps at a blank, the cursor stays before the blank, on the line.
    const int end = lines_.lineEnd(row.paragraph, row.line);
    // Only for a line that wraps (ends before the paragraph does) and is not empty.
    if (shown >= end && end < paragraphLength(row.paragraph) && end > lines_.lineStart(row.paragraph, row.line)) {
        const QString last = paragraphText(row.paragraph, end - 1, 1);
        if (last.size() == 1 && last[0].isSpace()) shown = end - 1;
    }
    // Qt's layout offers places inside characters in lines of some scripts.
    return model_.characterStart(positionOf(row, shown));
}

int TextArea::positionAt(const QPoint& point) {
    Row row = topRow();
    // Rows below the top are counted by whole row heights; a point above the text gives no steps
    // and lands on the top row.
    const int steps = int(std::floor((point.y() - kMargin) / lines_.lineHeight()));
    for (int i = 0; i < steps && nextRow(row); ++i) {
    }
    return int(positionInRow(row, point.x() - kMargin));
}

QRect TextArea::positionRect(qsizetype position) {
    const Row row = rowOf(position);
    const bool isCursor = position == model_.position();
    const int shown = isCursor ? shownCursor(row.paragraph)
                               : shownOffset(row.paragraph, position - model_.paragraphStart(row.paragraph));
    const WrappedLines::Window w = lines_.window(row.paragraph, row.line, 1);
    const qreal x = w.line(0).cursorToX(shown - w.base);
    // Rows above the view give -1, placing the rectangle one row above it; rows far below stop
    // being counted just past the view.
    const int below = rowsFromTop(row, visibleRows() + 1);
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    const QPointF origin = rowOrigin(below < 0 ? -1 : below);
    return QRectF(origin.x() + x, origin.y(), width, lines_.lineHeight()).toRect();
}

QRect TextArea::cursorRect() { return positionRect(model_.position()); }

// ---- painting ----

void TextArea::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    painter.setPen(palette().color(group, QPalette::Text));
    QTextLayout::FormatRange selected;
    selected.format.setBackground(palette().brush(group, QPalette::Highlight));
    selected.format.setForeground(palette().brush(group, QPalette::HighlightedText));
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    const Row cursor = cursorRow();
    const bool showCursor = cursorOn_ && hasFocus() && !readOnly_ && (preedit_.isEmpty() || preeditCursorVisible_);
    const Row drop = dropPosition_ >= 0 ? rowOf(dropPosition_) : Row{-1, 0};
    const qreal height = lines_.lineHeight();

    Row row = topRow();
    qreal y = kMargin;
    // Each turn lays out and draws a run of rows of one paragraph, as many as are still needed to
    // fill the view.
    while (y < viewport()->height()) {
        const int p = row.paragraph;
        const int wanted = int(std::ceil((viewport()->height() - y) / height));
        int count = 1;
        while (count < wanted && lines_.hasLine(p, row.line + count)) ++count;

        QList<QTextLayout::FormatRange> formats;
        // The preedit's format attributes are relative to it, so they are moved by its start in
        // the paragraph.
        if (p == preeditParagraph_) {
            const int at = int(model_.position() - model_.paragraphStart(p));
            for (const QInputMethodEvent::Attribute& a : preeditFormats_) {
                QTextLayout::FormatRange r;
                r.start = at + a.start;
                r.length = a.length;
                r.format = a.value.value<QTextFormat>().toCharFormat();
                formats.append(r);
            }
        }
        const WrappedLines::Window w = lines_.window(p, row.line, count, formats);
        const int shownEnd = lines_.lineEnd(p, row.line + count - 1);

        QList<QTextLayout::FormatRange> selections;
        const qsizetype start = model_.paragraphStart(p);
        const qsizetype end = start + model_.paragraphLength(p);
        if (model_.hasSelection() && model_.selectionStart() <= end && model_.selectionEnd() > start) {
            const int from = shownOffset(p, std::max(model_.selectionStart(), start) - start);
            // A selected line end shows as a little selected room after the line.
            const int to = model_.selectionEnd() > end ? paragraphLength(p) + 1
                                                       : shownOffset(p, model_.selectionEnd() - start);
            QTextLayout::FormatRange r = selected;
            // Selection offsets are made relative to the window's first line; a selection that
            // starts above it begins at 0.
            r.start = std::max(from - w.base, 0);
            r.length = std::min(to, shownEnd + 1) - w.base - r.start;
            if (r.length > 0) selections.append(r);
        }
        const QPointF origin(kMargin, y);
        w.layout->draw(&painter, origin, selections, event->rect());
        const auto holds = [&](const Row& r) { return r.paragraph == p && r.line >= w.firstLine && r.line < w.firstLine + count; };
        if (showCursor && holds(cursor)) w.layout->drawCursor(&painter, origin, shownCursor(p) - w.base, cursorWidth);
        if (holds(drop)) w.layout->drawCursor(&painter, origin, shownOffset(p, dropPosition_ - start) - w.base, cursorWidth);

        y += count * height;
        // row ends on the window's last line, so nextRow moves past the whole run.
        row.line += count - 1;
        if (!nextRow(row)) break;
    }
}

// ---- events ----

void TextArea::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Only a changed wrap width needs the lines laid out again.
    if (wrapWidth() != lines_.width()) {
        // A new width (the scroll bar came or went, say) keeps a cursor in view that was; a text
        // that is laid out in a moment is laid out at once, so the scroll bar sees it as it is.
        const bool keepCursor = !showingScrollBar_ && cursorInView();
        lines_.setWidth(wrapWidth());
        lines_.work(QDeadlineTimer(kLayoutSliceMs));
        if (keepCursor) ensureCursorVisible();
    }
    updateScrollBar();
    scheduleLayoutWork();
}

void TextArea::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    updateScrollBar();
    scheduleLayoutWork();
}

void TextArea::hideEvent(QHideEvent* event) {
    workTimer_.stop();
    QAbstractScrollArea::hideEvent(event);
}

void TextArea::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        lines_.setFont(font());
    } else if (event->type() == QEvent::LayoutDirectionChange) {
        lines_.reset();
    } else {
        // Other changes need no new layout, scroll bar or painting.
        return;
    }
    updateScrollBar();
    scheduleLayoutWork();
    viewport()->update();
}

void TextArea::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
}

void TextArea::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    blinkTimer_.stop();
    cursorOn_ = false;
    viewport()->update();
}

void TextArea::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blinkTimer_.timerId()) {
        cursorOn_ = !cursorOn_;
        viewport()->update();
    } else if (event->timerId() == workTimer_.timerId()) {
        // work() returns false once nothing is left to lay out; the scroll bar is updated after
        // each slice as counts become exact.
        if (!lines_.work(QDeadlineTimer(kLayoutSliceMs))) workTimer_.stop();
        updateScrollBar();
    } else if (event->timerId() == tripleClickTimer_.timerId()) {
        // Stopped at its first timeout, so it runs only once.
        tripleClickTimer_.stop();
    } else if (event->timerId() == autoScrollTimer_.timerId()) {
        autoScroll();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

} // namespace platform
