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
// Characters of context laid out before and after the lines a window shows.
constexpr int kContext = 128;
// A width no line reaches, for lines whose end is set by their characters alone.
constexpr qreal kUnbounded = 1e6;

// Lays `line` out to hold exactly `length` characters, as a line `width` wide would, and says by
// how much it must then move right to stand where such a line stands; nullopt when no line can
// end there. The natural break is tried first; else the line's end is set by a count of clusters
// (which Qt's layout charges more for a tab), found by bisection, with no width to stop it.
std::optional<qreal> fitLine(QTextLine& line, int length, qreal width, bool alignedRight) {
    line.setLineWidth(width);
    if (line.textLength() == length) return 0;
    const auto reach = [&](int columns) {
        line.setNumColumns(columns, kUnbounded);
        return line.textLength();
    };
    int below = 0;
    int at = std::max(1, length);
    const auto natural = [&] {
        line.setLineWidth(width);
        return std::nullopt;
    };
    for (int previous = -1, got = reach(at); got < length; previous = got, got = reach(at)) {
        if (got == previous) return natural();
        below = at;
        at *= 2;
    }
    while (at - below > 1) {
        const int middle = below + (at - below) / 2;
        if (reach(middle) >= length)
            at = middle;
        else
            below = middle;
    }
    if (reach(at) != length) return natural();
    // A right-aligned line was aligned to the unbounded width.
    return alignedRight ? width - kUnbounded : 0;
}

} // namespace

WrappedLines::WrappedLines(const Source& source) : source_(source) { setFont(QFont()); }

bool WrappedLines::drawsUnshaped(QChar c) {
    return SimpleLineBreaks::isSimple(c) || c == u'\t' || c == QChar::Nbsp || c == QChar::LineSeparator;
}

bool WrappedLines::drawsUnshaped(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return drawsUnshaped(c); });
}

void WrappedLines::setFont(const QFont& font) {
    font_ = font;
    unshapedFont_ = font;
    unshapedFont_.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    simple_ = std::make_unique<SimpleLineBreaks>(unshapedFont_);
    // A line's height as Qt's text boxes make it: leading included, rounded up.
    QTextLayout probe(QStringLiteral("x"), font_);
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(kUnbounded);
    probe.endLayout();
    lineHeight_ = std::max<qreal>(1, line.height() + (line.leading() < 0 ? std::ceil(line.leading()) : 0));
    ascent_ = line.ascent();
    averageCharacterWidth_ = std::max<qreal>(1, QFontMetricsF(font_).averageCharWidth());
    reset();
}

void WrappedLines::setWidth(qreal width) {
    width = std::max<qreal>(1, width);
    if (width == width_) return;
    const qreal before = width_;
    width_ = width;
    rewrap(before);
}

qreal WrappedLines::averageCharactersPerLine() const { return std::max<qreal>(1, width_ / averageCharacterWidth_); }

void WrappedLines::rewrap(qreal widthBefore) {
    // Lines hold about as many characters more as they are wider, for estimates until laid out.
    const qreal scale = widthBefore > 0 ? width_ / widthBefore : 1;
    for (Paragraph& q : paragraphs_) {
        const qreal perLine = q.complete ? q.charactersPerLine * scale : 0;
        const Paragraph::Shaping shaping = q.shaping;
        q = Paragraph{};
        q.charactersPerLine = perLine;
        q.shaping = shaping;
    }
    firstUnfinished_ = 0;
    countsChanged();
}

const QFont& WrappedLines::fontOf(int p) {
    Paragraph& q = paragraphs_[size_t(p)];
    if (q.shaping == Paragraph::Shaping::Unknown) {
        const QString text = source_.paragraphText(p, 0, source_.paragraphLength(p));
        q.shaping = drawsUnshaped(text) ? Paragraph::Shaping::Unshaped : Paragraph::Shaping::Shaped;
    }
    return q.shaping == Paragraph::Shaping::Shaped ? font_ : unshapedFont_;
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
    // Whether the paragraph is shaped: text added to unshaped text tells; a removal may make
    // shaped text unshaped. When that changes, every line may.
    const Paragraph::Shaping before = q.shaping;
    if (before == Paragraph::Shaping::Unshaped) {
        const QString text = source_.paragraphText(p, offset, added);
        if (!drawsUnshaped(text)) q.shaping = Paragraph::Shaping::Shaped;
    } else if (before == Paragraph::Shaping::Shaped && removed > 0) {
        q.shaping = Paragraph::Shaping::Unknown;
        fontOf(p);
    }
    if (q.shaping != before) {
        q.starts = {0};
        q.oldStarts.clear();
        q.complete = false;
        firstUnfinished_ = std::min(firstUnfinished_, p);
        countsChanged();
        return;
    }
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

std::vector<int> WrappedLines::layoutStarts(const QString& text, const QTextOption& option, const QFont& font) const {
    QTextLayout layout(text, font);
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
    const QFont& font = fontOf(p);
    const bool shaped = q.shaping == Paragraph::Shaping::Shaped;
    const QTextOption o = option(p);
    const int otherChunk = std::clamp(int(kLinesPerChunk * averageCharactersPerLine()), kLeastChunk, kSimpleChunk);
    // A chunk in which no line ends (no break opportunity, or nothing with a width) is doubled
    // until one does or the paragraph ends; only the first round may start smaller.
    for (int n = std::min(kSimpleChunk, length - from), round = 0;; n = std::min(length - from, n * 2), ++round) {
        QString text = source_.paragraphText(p, from, std::min(n + 1, length - from));
        const bool simple = !shaped && SimpleLineBreaks::isSimple(QStringView(text).left(n));
        if (!simple && n > otherChunk && round == 0) n = otherChunk;
        // A chunk ends between whole surrogate pairs.
        if (text.size() > n && text[n].isLowSurrogate()) ++n;
        text.truncate(n);
        const bool last = from + n >= length;
        const std::vector<int> found = simple ? simple_->lineStarts(text, width_) : layoutStarts(text, o, font);
        // Only the last line of a chunk can be cut short by the chunk's end; it starts the next.
        if (!last && found.empty()) continue;
        const size_t before = q.starts.size();
        for (int s : found) q.starts.push_back(from + s);
        q.complete = last;
        rejoin(q, before);
        if (q.complete) q.charactersPerLine = qreal(std::max(length, 1)) / qreal(q.starts.size());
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
    return known + std::max(1, int(std::ceil(left / estimatedCharactersPerLine(q))));
}

qreal WrappedLines::estimatedCharactersPerLine(const Paragraph& q) const {
    // The lines laid out so far tell best, once there are a few.
    const size_t known = q.starts.size() - 1;
    if (known >= 4) return std::max<qreal>(1, qreal(q.starts.back()) / qreal(known));
    return q.charactersPerLine > 0 ? q.charactersPerLine : averageCharactersPerLine();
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
    const int linesFrom = lineStart(p, first);
    const int linesTo = lineEnd(p, first + count - 1);
    // The text around the lines shapes and orders them as the whole paragraph would. The text before
    // them starts after any tab in it, as a tab counts for more than one character where the line
    // that holds that text is made to end; neither end splits a pair.
    const int from = std::max(0, linesFrom - kContext);
    const int to = std::min(source_.paragraphLength(p), linesTo + kContext);
    const QString around = source_.paragraphText(p, from, to - from);
    int start = linesFrom > from ? int(around.lastIndexOf(u'\t', linesFrom - from - 1)) + 1 : 0;
    if (start < linesFrom - from && around[start].isLowSurrogate()) ++start;
    int end = int(around.size());
    if (end > linesTo - from && around[end - 1].isHighSurrogate()) --end;

    const bool alignedRight = option(p).textDirection() == Qt::RightToLeft;
    for (;;) {
        Window w;
        w.paragraph = p;
        w.firstLine = first;
        w.base = from + start;
        w.layout = std::make_unique<QTextLayout>(around.mid(start, end - start), fontOf(p));
        w.layout->setTextOption(option(p));
        QList<QTextLayout::FormatRange> shifted;
        for (QTextLayout::FormatRange r : formats) {
            const int a = std::max(r.start - w.base, 0);
            const int b = std::min(r.start + r.length - w.base, end - start);
            if (b <= a) continue;
            r.start = a;
            r.length = b - a;
            shifted.append(r);
        }
        w.layout->setFormats(shifted);
        w.layout->beginLayout();
        if (linesFrom > w.base) {
            QTextLine before = w.layout->createLine();
            if (!fitLine(before, linesFrom - w.base, kUnbounded, false)) {
                // No line of Qt's ends where ours starts: the lines alone, then.
                w.layout->endLayout();
                start = linesFrom - from;
                continue;
            }
            // Out of every view.
            before.setPosition(QPointF(0, -kUnbounded));
            w.skipped = 1;
        }
        for (int i = 0; i < count; ++i) {
            QTextLine line = w.layout->createLine();
            if (!line.isValid()) break;
            const int length = lineEnd(p, first + i) - lineStart(p, first + i);
            const qreal shift = fitLine(line, length, width_, alignedRight).value_or(0);
            // Every line a line height below the one before, its baseline where the box's font has it.
            line.setPosition(QPointF(shift, i * lineHeight_ + ascent_ - line.ascent()));
        }
        w.layout->endLayout();
        return w;
    }
}

} // namespace platform
