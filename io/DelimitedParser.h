#pragma once
// Splits delimited lines into fields. A field that begins with a double quote is quoted: it runs
// to the next single quote, a doubled quote inside stands for one, and delimiters and line ends
// inside belong to it; text between the closing quote and the delimiter is kept as it is. Any other
// quote is an ordinary character. A delimiter holding a quote turns quoting off.
#include <QString>
#include <QStringView>

#include <span>
#include <vector>

namespace io {

class DelimitedParser {
public:
    // Keeps the first `keep` fields of a record and counts the rest.
    DelimitedParser(const QString& delimiter, int keep);

    // Feeds one line with the line end that closed it. True when a record is complete: fields()
    // holds it until the next call. False while a quoted field goes on past the line end. A quote
    // at `literalQuote` (a position in this line) is an ordinary character.
    bool addLine(QStringView line, QStringView lineEnd, qsizetype literalQuote = -1);
    // A quoted field is still open: the input ended inside it, or it goes on in the next line.
    bool open() const { return open_; }
    // Drops a record left open, to start again.
    void reset();

    std::span<const QStringView> fields() const { return fields_; }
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
    void startRecord();
    void push(QStringView field);
    void pushBuilt();
    qsizetype findDelimiter(QStringView line, qsizetype from) const;
    // Single-character delimiter: pushes the fields up to the one where the first quote stands
    // and returns that field's start, or pushes them all and returns -1.
    qsizetype splitToQuote(QStringView line);
    // Appends the quoted text from `from` to field_; the position after the closing quote, or -1
    // when the line ends inside the quotes.
    qsizetype readQuoted(QStringView line, qsizetype from);
    // After a closing quote: the text up to the delimiter joins field_, which becomes a field.
    // The position after the delimiter, or -1 at the end of the line.
    qsizetype endBuiltField(QStringView line, qsizetype from);
    // The fields so far point into the current line; copy them before it goes.
    void keepFields();

    QString delimiter_;
    bool quoting_;
    int keep_;
    std::vector<QStringView> fields_;
    std::vector<QString> owned_;   // texts of built fields; moving a QString keeps its characters in place
    QString field_;                // the quoted field being built
    qsizetype count_ = 0;
    bool dropped_ = false;
    bool lastEmpty_ = false;
    bool open_ = false;            // a quoted field goes on in the next line
    qsizetype lines_ = 0;          // lines of the record so far
    qsizetype openLine_ = -1;
    qsizetype openColumn_ = -1;
};

} // namespace io
