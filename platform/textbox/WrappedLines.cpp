#include "platform/textbox/WrappedLines.h"

#include <QDeadlineTimer>
#include <QFontMetricsF>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Characters of simple text laid out at a time.
constexpr int kSimpleChunk = 4096;
// Lines of other text laid out at a time: Qt's layout of each line takes time that grows with
// the text after it.
constexpr int kLinesPerChunk = 8;
constexpr int kLeastChunk = 64;
// The box's distance between tab stops, as Qt's own text boxes have it.
constexpr qreal kTabStop = 80;

} // namespace

WrappedLines::WrappedLines(const Source& source) : source_(source) { setFont(QFont()); }

void WrappedLines::setFont(const QFont& font) {
    font_ = font;
    font_.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    simple_ = std::make_unique<SimpleLineBreaks>(font_);
    const QFontMetricsF metrics(font_);
    lineHeight_ = std::max<qreal>(1, metrics.height());
    ascent_ = metrics.ascent();
    averageCharacterWidth_ = std::max<qreal>(1, metrics.averageCharWidth());
    rewrap();
}

void WrappedLines::setWidth(qreal width) {
    width = std::max<qreal>(1, width);
    if (width == width_) return;
    width_ = width;
    rewrap();
}

void WrappedLines::rewrap() {
    charactersPerLine_ = std::max<qreal>(1, width_ / averageCharacterWidth_);
    reset();
}

void WrappedLines::reset() {
    paragraphs_.assign(size_t(source_.paragraphCount()), Paragraph{});
    firstUnfinished_ = 0;
    countsChanged();
}

void WrappedLines::replaceParagraphs(int first, int removed, int added) {
    paragraphs_.erase(paragraphs_.begin() + first, paragraphs_.begin() + first + removed);
    paragraphs_.insert(paragraphs_.begin() + first, size_t(added), Paragraph{});
    firstUnfinished_ = std::min(firstUnfinished_, first);
    countsChanged();
}

void WrappedLines::editParagraph(int p, int offset, int removed, int added) {
    Paragraph& q = paragraphs_[size_t(p)];
    q.direction.reset();
    // A shorter first word may move up a line, so the line before the edit is laid out again too.
    const auto line = std::upper_bound(q.starts.begin(), q.starts.end(), offset) - q.starts.begin() - 1;
    const size_t keep = size_t(std::max<std::ptrdiff_t>(0, line - 1));
    std::vector<int> tail(q.starts.begin() + std::ptrdiff_t(keep) + 1, q.starts.end());
    bool tailComplete = q.complete;
    if (!q.complete) {
        const int last = q.starts.back();
        for (int s : q.oldStarts)
            if (s > last) tail.push_back(s);
        tailComplete = q.oldComplete;
    }
    q.oldStarts.clear();
    for (int s : tail)
        if (s >= offset + removed) q.oldStarts.push_back(s + added - removed);
    q.oldComplete = tailComplete;
    q.starts.resize(keep + 1);
    q.complete = false;
    firstUnfinished_ = std::min(firstUnfinished_, p);
    countsChanged();
}

QTextOption WrappedLines::option(int p) {
    Paragraph& q = paragraphs_[size_t(p)];
    if (!q.direction) q.direction = source_.paragraphDirection(p);
    QTextOption o(Qt::AlignLeft);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    o.setTextDirection(*q.direction);
    o.setTabStopDistance(kTabStop);
    return o;
}

std::vector<int> WrappedLines::layoutStarts(const QString& text, const QTextOption& option) const {
    QTextLayout layout(text, font_);
    layout.setTextOption(option);
    std::vector<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width_);
        if (line.textStart() > 0) starts.push_back(line.textStart());
    }
    layout.endLayout();
    return starts;
}

void WrappedLines::layoutChunk(int p) {
    Paragraph& q = paragraphs_[size_t(p)];
    if (q.complete) return;
    const int length = source_.paragraphLength(p);
    const int from = q.starts.back();
    const QTextOption o = option(p);
    const int otherChunk = std::clamp(int(kLinesPerChunk * charactersPerLine_), kLeastChunk, kSimpleChunk);
    // A chunk in which no line ends (no break opportunity, or nothing with a width) is doubled
    // until one does or the paragraph ends; only the first round may start smaller.
    for (int n = std::min(kSimpleChunk, length - from), round = 0;; n = std::min(length - from, n * 2), ++round) {
        QString text = source_.paragraphText(p, from, std::min(n + 1, length - from));
        const bool simple = SimpleLineBreaks::isSimple(QStringView(text).left(n));
        if (!simple && n > otherChunk && round == 0) n = otherChunk;
        // A chunk ends between whole surrogate pairs.
        if (text.size() > n && text[n].isLowSurrogate()) ++n;
        text.truncate(n);
        const bool last = from + n >= length;
        const std::vector<int> found = simple ? simple_->lineStarts(text, width_) : layoutStarts(text, o);
        // Only the last line of a chunk can be cut short by the chunk's end; it starts the next.
        if (!last && found.empty()) continue;
        const size_t before = q.starts.size();
        for (int s : found) q.starts.push_back(from + s);
        q.complete = last;
        rejoin(q, before);
        countsChanged();
        return;
    }
}

void WrappedLines::rejoin(Paragraph& q, size_t fromIndex) {
    if (q.oldStarts.empty()) return;
    for (size_t i = fromIndex; i < q.starts.size(); ++i) {
        const int s = q.starts[i];
        const auto met = std::lower_bound(q.oldStarts.begin(), q.oldStarts.end(), s);
        if (met == q.oldStarts.end() || *met != s) continue;
        // From a start they share on, the lines are the old ones.
        q.starts.resize(i + 1);
        q.starts.insert(q.starts.end(), met + 1, q.oldStarts.end());
        q.complete = q.oldComplete;
        q.oldStarts.clear();
        return;
    }
    if (q.complete) q.oldStarts.clear();
}

void WrappedLines::ensureLine(int p, int line) {
    const Paragraph& q = paragraphs_[size_t(p)];
    while (!q.complete && q.starts.size() <= size_t(line) + 1) layoutChunk(p);
}

int WrappedLines::lineCount(int p) const {
    const Paragraph& q = paragraphs_[size_t(p)];
    if (q.complete) return int(q.starts.size());
    const int known = int(q.starts.size()) - 1;
    const int resume = q.starts.back();
    if (!q.oldStarts.empty() && q.oldComplete) {
        const auto later = q.oldStarts.end() - std::upper_bound(q.oldStarts.begin(), q.oldStarts.end(), resume);
        return known + 1 + int(later);
    }
    const int left = source_.paragraphLength(p) - resume;
    return known + std::max(1, int(std::ceil(left / charactersPerLine_)));
}

int WrappedLines::lineOf(int p, int offset) {
    const Paragraph& q = paragraphs_[size_t(p)];
    while (!q.complete && q.starts.back() <= offset) layoutChunk(p);
    return int(std::upper_bound(q.starts.begin(), q.starts.end(), offset) - q.starts.begin()) - 1;
}

int WrappedLines::lineStart(int p, int line) {
    ensureLine(p, line);
    const Paragraph& q = paragraphs_[size_t(p)];
    return q.starts[std::min(size_t(std::max(line, 0)), q.starts.size() - 1)];
}

int WrappedLines::lineEnd(int p, int line) {
    ensureLine(p, line);
    const Paragraph& q = paragraphs_[size_t(p)];
    const size_t next = size_t(std::max(line, 0)) + 1;
    return next < q.starts.size() ? q.starts[next] : source_.paragraphLength(p);
}

bool WrappedLines::hasLine(int p, int line) {
    if (line < 0) return false;
    ensureLine(p, line);
    return size_t(line) < paragraphs_[size_t(p)].starts.size();
}

int WrappedLines::exactLineCount(int p) {
    const Paragraph& q = paragraphs_[size_t(p)];
    while (!q.complete) layoutChunk(p);
    return int(q.starts.size());
}

void WrappedLines::recount() {
    if (countsValid_) return;
    firstLines_.resize(paragraphs_.size() + 1);
    firstLines_[0] = 0;
    for (size_t p = 0; p < paragraphs_.size(); ++p) firstLines_[p + 1] = firstLines_[p] + lineCount(int(p));
    countsValid_ = true;
}

int WrappedLines::linesBefore(int p) {
    recount();
    return firstLines_[size_t(p)];
}

int WrappedLines::totalLines() {
    recount();
    return firstLines_.back();
}

std::pair<int, int> WrappedLines::lineAtNumber(int number) {
    recount();
    const auto after = std::upper_bound(firstLines_.begin(), firstLines_.end() - 1, number);
    const int p = std::clamp(int(after - firstLines_.begin()) - 1, 0, paragraphCount() - 1);
    return {p, std::clamp(number - firstLines_[size_t(p)], 0, lineCount(p) - 1)};
}

bool WrappedLines::hasWork() const { return firstUnfinished_ < paragraphCount(); }

bool WrappedLines::work(const QDeadlineTimer& deadline) {
    while (firstUnfinished_ < paragraphCount()) {
        if (paragraphs_[size_t(firstUnfinished_)].complete) {
            ++firstUnfinished_;
            continue;
        }
        layoutChunk(firstUnfinished_);
        if (deadline.hasExpired()) break;
    }
    return hasWork();
}

WrappedLines::Window WrappedLines::window(int p, int first, int count, const QList<QTextLayout::FormatRange>& formats) {
    ensureLine(p, first + count - 1);
    const Paragraph& q = paragraphs_[size_t(p)];
    const int known = q.complete ? int(q.starts.size()) : int(q.starts.size()) - 1;
    first = std::clamp(first, 0, std::max(known - 1, 0));
    count = std::clamp(count, 1, std::max(known - first, 1));
    Window w;
    w.paragraph = p;
    w.firstLine = first;
    w.base = lineStart(p, first);
    const int end = lineEnd(p, first + count - 1);
    w.layout = std::make_unique<QTextLayout>(source_.paragraphText(p, w.base, end - w.base), font_);
    w.layout->setTextOption(option(p));
    QList<QTextLayout::FormatRange> shifted;
    for (QTextLayout::FormatRange r : formats) {
        const int from = std::max(r.start - w.base, 0);
        const int to = std::min(r.start + r.length - w.base, end - w.base);
        if (to <= from) continue;
        r.start = from;
        r.length = to - from;
        shifted.append(r);
    }
    w.layout->setFormats(shifted);
    w.layout->beginLayout();
    for (int i = 0; i < count; ++i) {
        QTextLine line = w.layout->createLine();
        if (!line.isValid()) break;
        line.setNumColumns(lineEnd(p, first + i) - lineStart(p, first + i), width_);
        // Every line a line height below the one before, its baseline where the box's font has it.
        line.setPosition(QPointF(0, i * lineHeight_ + ascent_ - line.ascent()));
    }
    w.layout->endLayout();
    return w;
}

} // namespace platform
