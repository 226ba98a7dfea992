/*
 * Implements DelimitedParserOf for UTF-16 and for byte text. addLine starts a record unless a
 * quoted field is open, lets splitToQuote push fields in one pass up to the first quote, and then
 * walks the rest: unquoted fields and quoted ones without a doubled quote stay views of the line,
 * while other quoted fields are built in field_ by readQuoted and endBuiltField and stored in
 * owned_ by pushBuilt. When a line ends inside quotes, keepFields copies the views so the record
 * survives, and the next addLine resumes the field. continueFrom hands a byte parser's open record
 * to a UTF-16 one.
 */
#include "io/DelimitedParser.h"

#include "platform/text/UnitScan.h"

#include <string_view>

namespace io {

namespace {

template <class Unit>
using View = typename UnitText<Unit>::View;

template <class Unit>
const Unit* unitsOf(View<Unit> v) {
    return UnitText<Unit>::units(v);
}

template <class Unit>
std::basic_string_view<Unit> stdView(View<Unit> v) {
    return {unitsOf<Unit>(v), static_cast<std::size_t>(v.size())};
}

void append(QString& text, const char16_t* p, qsizetype n) { text.append(reinterpret_cast<const QChar*>(p), n); }
void append(QByteArray& text, const char* p, qsizetype n) { text.append(p, n); }

template <class Unit>
void append(typename UnitText<Unit>::Text& text, View<Unit> v) {
    if (!v.isEmpty()) append(text, unitsOf<Unit>(v), v.size());
}

// A copy of the view as an owned text, for fields that must outlive their line.
template <class Unit>
typename UnitText<Unit>::Text textOf(View<Unit> v) {
    typename UnitText<Unit>::Text t;
    append<Unit>(t, v);
    return t;
}

// A byte text as text of `Unit`s: each byte is the Latin-1 character of its number.
template <class Unit>
typename UnitText<Unit>::Text widened(const QByteArray& bytes) {
    if constexpr (sizeof(Unit) == 1)
        return bytes;
    else
        return QString::fromLatin1(bytes);
}

// The first `c` in [from, size), or -1.
template <class Unit>
qsizetype indexOf(View<Unit> line, Unit c, qsizetype from) {
    const qsizetype i = platform::findEither(unitsOf<Unit>(line), from, line.size(), c, c);
    return i < line.size() ? i : -1;
}

} // namespace

template <class Unit>
DelimitedParserOf<Unit>::DelimitedParserOf(const QString& delimiter, int keep)
    : quoting_(!delimiter.contains(u'"')), keep_(keep) {
    // Each delimiter character is narrowed to a Unit; for bytes the header requires it to fit
    // Latin-1.
    for (QChar c : delimiter) delimiter_.push_back(static_cast<Unit>(c.unicode()));
    fields_.reserve(keep);
    owned_.reserve(keep + 1);
}

template <class Unit>
void DelimitedParserOf<Unit>::startRecord() {
    fields_.clear();
    owned_.clear();
    count_ = 0;
    dropped_ = false;
    lines_ = 0;
}

// Counts every field; only the first keep_ are kept. For example, with keep 2, the fields "a",
// "b", "" and "c" give a count of 4 and set dropped_ because of "c"; an empty dropped field would
// not.
template <class Unit>
void DelimitedParserOf<Unit>::push(View field) {
    ++count_;
    lastEmpty_ = field.isEmpty();
    if (count_ <= keep_)
        fields_.push_back(field);
    else if (!field.isEmpty())
        dropped_ = true;
}

template <class Unit>
void DelimitedParserOf<Unit>::pushBuilt() {
    // count_ has not yet been raised here, so count_ < keep_ means this field will be kept: its
    // text moves into owned_ and the view points at it, which stays valid because moving a Text
    // keeps its data in place. A dropped field is viewed only to be counted and checked for text,
    // then discarded.
    if (count_ < keep_) {
        owned_.push_back(std::move(field_));
        push(View(owned_.back()));
    } else {
        push(View(field_));
    }
    field_ = Text();
}

template <class Unit>
qsizetype DelimitedParserOf<Unit>::findDelimiter(View line, qsizetype from) const {
    if (delimiter_.size() == 1) {
        const Unit d = delimiter_.front();
        return indexOf<Unit>(line, d, from);
    }
    // A delimiter of several units is searched as a whole string.
    const std::size_t at = stdView<Unit>(line).find(delimiter_, static_cast<std::size_t>(from));
    return at == std::basic_string_view<Unit>::npos ? -1 : static_cast<qsizetype>(at);
}

// For example, with the line a""b",x and from 0, the first quote is at 1: "a" is appended, the
// doubled quote adds one quote, and p becomes 3. The next quote, at 4, is followed by a comma, so
// "b" is appended and 5 is returned.
template <class Unit>
qsizetype DelimitedParserOf<Unit>::readQuoted(View line, qsizetype from) {
    for (qsizetype p = from;;) {
        const qsizetype q = indexOf<Unit>(line, Unit('"'), p);
        if (q < 0) {
            append<Unit>(field_, line.mid(p));
            return -1;
        }
        append<Unit>(field_, line.mid(p, q - p));
        if (q + 1 < line.size() && unitsOf<Unit>(line)[q + 1] == Unit('"')) {
            const Unit quote = Unit('"');
            append(field_, &quote, 1);
            p = q + 2;
            continue;
        }
        return q + 1;
    }
}

template <class Unit>
qsizetype DelimitedParserOf<Unit>::endBuiltField(View line, qsizetype from) {
    const qsizetype d = findDelimiter(line, from);
    const qsizetype end = d < 0 ? line.size() : d;
    // Text between the closing quote and the delimiter is kept: "ab"cd, gives the field abcd.
    if (end > from) append<Unit>(field_, line.mid(from, end - from));
    pushBuilt();
    return d < 0 ? -1 : d + static_cast<qsizetype>(delimiter_.size());
}

template <class Unit>
void DelimitedParserOf<Unit>::keepFields() {
    // Only called before addLine returns false: the line the views point into may go away before
    // the record ends.
    for (View& f : fields_) {
        owned_.push_back(textOf<Unit>(f));
        f = View(owned_.back());
    }
}

template <class Unit>
void DelimitedParserOf<Unit>::continueFrom(const DelimitedParserOf<char>& other) {
    startRecord();
    // Byte fields are widened as Latin-1, one character per byte, so the record goes on unchanged
    // in UTF-16.
    for (QLatin1StringView f : other.fields_) {
        owned_.push_back(widened<Unit>(QByteArray(f.data(), f.size())));
        fields_.push_back(View(owned_.back()));
    }
    field_ = widened<Unit>(other.field_);
    count_ = other.count_;
    dropped_ = other.dropped_;
    lastEmpty_ = other.lastEmpty_;
    open_ = other.open_;
    lines_ = other.lines_;
    // The open quote's line and column carry over, so openQuoteLine and openQuoteColumn still name
    // the quote where it began.
    openLine_ = other.openLine_;
    openColumn_ = other.openColumn_;
}

// Returns the start of the field holding the first quote, not the quote's own position. If that
// field does not begin with the quote, addLine treats the quote as an ordinary character.
template <class Unit>
qsizetype DelimitedParserOf<Unit>::splitToQuote(View line) {
    using S = platform::UnitScan<Unit>;
    const Unit d = delimiter_.front();
    const Unit* p = unitsOf<Unit>(line);
    const qsizetype n = line.size();
    qsizetype start = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i dv = S::splat(d);
    const __m128i qv = S::splat(Unit('"'));
    for (; i + S::kUnits <= n; i += S::kUnits) {
        const __m128i v = S::load(p + i);
        const unsigned quotes = S::equal(v, qv);
        unsigned delims = S::equal(v, dv);
        // (quotes & -quotes) isolates the lowest quote bit, and subtracting 1 keeps the bits below
        // it. For example, with a quote at bit 5 and delimiters at bits 2 and 7, only the
        // delimiter at 2 is pushed.
        if (quotes != 0) delims &= (quotes & -quotes) - 1;  // only those before the first quote
        for (; delims != 0; delims &= delims - 1) {
            const qsizetype at = i + S::first(delims);
            push(line.mid(start, at - start));
            start = at + 1;
        }
        if (quotes != 0) return start;
    }
#endif
    // The units left after the SIMD blocks, or all of them without SSE2.
    for (; i < n; ++i) {
        if (p[i] == Unit('"')) return start;
        if (p[i] == d) {
            push(line.mid(start, i - start));
            start = i + 1;
        }
    }
    push(line.mid(start));
    return -1;
}

template <class Unit>
bool DelimitedParserOf<Unit>::addLine(View line, View lineEnd, qsizetype literalQuote) {
    const Unit* const units = unitsOf<Unit>(line);
    const auto delimiterSize = static_cast<qsizetype>(delimiter_.size());
    qsizetype pos = 0;
    // A line inside an open quoted field belongs to it until the closing quote; the line end is
    // part of the field.
    if (open_) {
        ++lines_;
        const qsizetype after = readQuoted(line, 0);
        if (after < 0) {
            append<Unit>(field_, lineEnd);
            return false;
        }
        open_ = false;
        pos = endBuiltField(line, after);
        if (pos < 0) return true;
    } else {
        startRecord();
        // Most lines hold no quote: one pass finds their delimiters.
        if (quoting_ && delimiterSize == 1 && literalQuote < 0) {
            pos = splitToQuote(line);
            if (pos < 0) return true;
        }
    }
    for (;;) {
        if (quoting_ && pos < line.size() && units[pos] == Unit('"') && pos != literalQuote) {
            const qsizetype close = indexOf<Unit>(line, Unit('"'), pos + 1);
            // A quote right after the closing one would be a doubled quote, so that case goes to
            // readQuoted to be built.
            if (close >= 0 && (close + 1 == line.size() || units[close + 1] != Unit('"'))) {
                // No doubled quote: the field can stay a view of the line.
                const qsizetype after = close + 1;
                const View rest = line.mid(after);
                if (rest.isEmpty()) {
                    push(line.mid(pos + 1, close - pos - 1));
                    return true;
                }
                if (stdView<Unit>(rest).starts_with(delimiter_)) {
                    push(line.mid(pos + 1, close - pos - 1));
                    pos = after + delimiterSize;
                    continue;
                }
                field_ = textOf<Unit>(line.mid(pos + 1, close - pos - 1));
                pos = endBuiltField(line, after);
            } else {
                const qsizetype after = readQuoted(line, pos + 1);
                if (after < 0) {
                    keepFields();
                    append<Unit>(field_, lineEnd);
                    open_ = true;
                    openLine_ = lines_;
                    openColumn_ = pos;
                    return false;
                }
                pos = endBuiltField(line, after);
            }
            if (pos < 0) return true;
            continue;
        }
        // A trailing delimiter leaves pos at the line's size, so this pushes a last empty field:
        // "a," gives "a" and "".
        const qsizetype d = findDelimiter(line, pos);
        if (d < 0) {
            push(line.mid(pos));
            return true;
        }
        push(line.mid(pos, d - pos));
        pos = d + delimiterSize;
    }
}

// Clears the open field before startRecord, so the next addLine starts a new record.
template <class Unit>
void DelimitedParserOf<Unit>::reset() {
    open_ = false;
    field_ = Text();
    startRecord();
}

// Both widths are built here to match the extern declarations in the header.
template class DelimitedParserOf<char16_t>;
template class DelimitedParserOf<char>;

} // namespace io
