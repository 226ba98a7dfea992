#pragma once
// Splits delimited lines into fields. A field that begins with a double quote is quoted: it runs
// to the next single quote, a doubled quote inside stands for one, and delimiters and line ends
// inside belong to it; text between the closing quote and the delimiter is kept as it is. Any other
// quote is an ordinary character. A delimiter holding a quote turns quoting off.
//
// The text is UTF-16 (DelimitedParser) or bytes that stand for Latin-1 characters one for one
// (DelimitedParserOf<char>, for text read without decoding); both split alike.
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <span>
#include <string>
#include <vector>

namespace io {

// Views and built texts of one code unit's width.
template <class Unit>
struct UnitText;
template <>
struct UnitText<char16_t> {
    using View = QStringView;
    using Text = QString;  // moving one keeps its characters in place
    static const char16_t* units(View v) { return v.utf16(); }
};
template <>
struct UnitText<char> {
    using View = QLatin1StringView;
    using Text = QByteArray;  // moving one keeps its bytes in place
    static const char* units(View v) { return v.data(); }
};

template <class Unit>
class DelimitedParserOf {
public:
    using View = typename UnitText<Unit>::View;
    using Text = typename UnitText<Unit>::Text;

    // Keeps the first `keep` fields of a record and counts the rest. For bytes, the delimiter's
    // characters must fit Latin-1.
    DelimitedParserOf(const QString& delimiter, int keep);

    // Feeds one line with the line end that closed it. True when a record is complete: fields()
    // holds it until the next call. False while a quoted field goes on past the line end. A quote
    // at `literalQuote` (a position in this line) is an ordinary character.
    bool addLine(View line, View lineEnd, qsizetype literalQuote = -1);
    // A quoted field is still open: the input ended inside it, or it goes on in the next line.
    bool open() const { return open_; }
    // Drops a record left open, to start again.
    void reset();
    // Takes over the record a byte parser left open, to go on with it here.
    void continueFrom(const DelimitedParserOf<char>& other);

    std::span<const View> fields() const { return fields_; }
    // No field was built: each is a view of the line last given.
    bool fieldsInLine() const { return owned_.empty(); }
    // All fields of the record, kept or not.
    qsizetype fieldCount() const { return count_; }
    // A field beyond the kept ones held text.
    bool droppedText() const { return dropped_; }
    // The record's last field, kept or not, is empty.
    bool endsEmpty() const { return lastEmpty_; }

    // While a quoted field is open: its quote's line, counted from 0 at the record's first line,
    // and its position in that line.
    qsizetype openQuoteLine() const { return openLine_; }
    qsizetype openQuoteColumn() const { return openColumn_; }

private:
    template <class>
    friend class DelimitedParserOf;

    void startRecord();
    void push(View field);
    void pushBuilt();
    qsizetype findDelimiter(View line, qsizetype from) const;
    // Single-character delimiter: pushes the fields up to the one where the first quote stands
    // and returns that field's start, or pushes them all and returns -1.
    qsizetype splitToQuote(View line);
    // Appends the quoted text from `from` to field_; the position after the closing quote, or -1
    // when the line ends inside the quotes.
    qsizetype readQuoted(View line, qsizetype from);
    // After a closing quote: the text up to the delimiter joins field_, which becomes a field.
    // The position after the delimiter, or -1 at the end of the line.
    qsizetype endBuiltField(View line, qsizetype from);
    // The fields so far point into the current line; copy them before it goes.
    void keepFields();

    std::basic_string<Unit> delimiter_;
    bool quoting_;
    int keep_;
    std::vector<View> fields_;
    std::vector<Text> owned_;  // texts of built fields
    Text field_;               // the quoted field being built
    qsizetype count_ = 0;
    bool dropped_ = false;
    bool lastEmpty_ = false;
    bool open_ = false;  // a quoted field goes on in the next line
    qsizetype lines_ = 0;  // lines of the record so far
    qsizetype openLine_ = -1;
    qsizetype openColumn_ = -1;
};

extern template class DelimitedParserOf<char16_t>;
extern template class DelimitedParserOf<char>;

using DelimitedParser = DelimitedParserOf<char16_t>;

} // namespace io
