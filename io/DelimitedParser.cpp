#include "io/DelimitedParser.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace io {

DelimitedParser::DelimitedParser(const QString& delimiter, int keep)
    : delimiter_(delimiter), quoting_(!delimiter.contains(u'"')), keep_(keep) {
    fields_.reserve(keep);
    owned_.reserve(keep + 1);
}

void DelimitedParser::startRecord() {
    fields_.clear();
    owned_.clear();
    count_ = 0;
    dropped_ = false;
    lines_ = 0;
}

void DelimitedParser::push(QStringView field) {
    ++count_;
    lastEmpty_ = field.isEmpty();
    if (count_ <= keep_)
        fields_.push_back(field);
    else if (!field.isEmpty())
        dropped_ = true;
}

void DelimitedParser::pushBuilt() {
    if (count_ < keep_) {
        owned_.push_back(std::move(field_));
        push(owned_.back());
    } else {
        push(field_);
    }
    field_ = QString();
}

qsizetype DelimitedParser::findDelimiter(QStringView line, qsizetype from) const {
    if (delimiter_.size() == 1) {
        // Fields are short: an inline search beats a library call per field.
        const char16_t d = delimiter_.front().unicode();
        const char16_t* p = line.utf16();
        const qsizetype n = line.size();
        qsizetype i = from;
#if defined(__SSE2__)
        const __m128i dv = _mm_set1_epi16(static_cast<short>(d));
        for (; i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const int m = _mm_movemask_epi8(_mm_cmpeq_epi16(v, dv));
            if (m != 0) return i + (__builtin_ctz(static_cast<unsigned>(m)) >> 1);
        }
#endif
        for (; i < n; ++i)
            if (p[i] == d) return i;
        return -1;
    }
    return line.indexOf(delimiter_, from);
}

qsizetype DelimitedParser::readQuoted(QStringView line, qsizetype from) {
    for (qsizetype p = from;;) {
        const qsizetype q = line.indexOf(u'"', p);
        if (q < 0) {
            field_ += line.mid(p);
            return -1;
        }
        field_ += line.mid(p, q - p);
        if (q + 1 < line.size() && line[q + 1] == u'"') {
            field_ += u'"';
            p = q + 2;
            continue;
        }
        return q + 1;
    }
}

qsizetype DelimitedParser::endBuiltField(QStringView line, qsizetype from) {
    const qsizetype d = findDelimiter(line, from);
    const qsizetype end = d < 0 ? line.size() : d;
    if (end > from) field_ += line.mid(from, end - from);
    pushBuilt();
    return d < 0 ? -1 : d + delimiter_.size();
}

void DelimitedParser::keepFields() {
    for (QStringView& f : fields_) {
        owned_.push_back(f.toString());
        f = owned_.back();
    }
}

qsizetype DelimitedParser::splitToQuote(QStringView line) {
    const char16_t d = delimiter_.front().unicode();
    const char16_t* p = line.utf16();
    const qsizetype n = line.size();
    qsizetype start = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i dv = _mm_set1_epi16(static_cast<short>(d));
    const __m128i qv = _mm_set1_epi16(u'"');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // One bit per character, at even positions.
        const unsigned quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, qv))) & 0x5555u;
        unsigned delims = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, dv))) & 0x5555u;
        if (quotes != 0) delims &= (quotes & -quotes) - 1;  // only those before the first quote
        for (; delims != 0; delims &= delims - 1) {
            const qsizetype at = i + (__builtin_ctz(delims) >> 1);
            push(line.mid(start, at - start));
            start = at + 1;
        }
        if (quotes != 0) return start;
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == u'"') return start;
        if (p[i] == d) {
            push(line.mid(start, i - start));
            start = i + 1;
        }
    }
    push(line.mid(start));
    return -1;
}

bool DelimitedParser::addLine(QStringView line, QStringView lineEnd, qsizetype literalQuote) {
    qsizetype pos = 0;
    if (open_) {
        ++lines_;
        const qsizetype after = readQuoted(line, 0);
        if (after < 0) {
            field_ += lineEnd;
            return false;
        }
        open_ = false;
        pos = endBuiltField(line, after);
        if (pos < 0) return true;
    } else {
        startRecord();
        // Most lines hold no quote: one pass finds their delimiters.
        if (quoting_ && delimiter_.size() == 1 && literalQuote < 0) {
            pos = splitToQuote(line);
            if (pos < 0) return true;
        }
    }
    for (;;) {
        if (quoting_ && pos < line.size() && line[pos] == u'"' && pos != literalQuote) {
            const qsizetype close = line.indexOf(u'"', pos + 1);
            if (close >= 0 && (close + 1 == line.size() || line[close + 1] != u'"')) {
                // No doubled quote: the field can stay a view of the line.
                const qsizetype after = close + 1;
                const QStringView rest = line.mid(after);
                if (rest.isEmpty()) {
                    push(line.mid(pos + 1, close - pos - 1));
                    return true;
                }
                if (rest.startsWith(delimiter_)) {
                    push(line.mid(pos + 1, close - pos - 1));
                    pos = after + delimiter_.size();
                    continue;
                }
                field_ = line.mid(pos + 1, close - pos - 1).toString();
                pos = endBuiltField(line, after);
            } else {
                const qsizetype after = readQuoted(line, pos + 1);
                if (after < 0) {
                    keepFields();
                    field_ += lineEnd;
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
        const qsizetype d = findDelimiter(line, pos);
        if (d < 0) {
            push(line.mid(pos));
            return true;
        }
        push(line.mid(pos, d - pos));
        pos = d + delimiter_.size();
    }
}

void DelimitedParser::reset() {
    open_ = false;
    field_ = QString();
    startRecord();
}

} // namespace io
