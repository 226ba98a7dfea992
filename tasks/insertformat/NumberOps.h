#pragma once
// What the number-base tasks do to one cell, and how much each can add to it.
#include <QAnyStringView>
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>

#include <cstdint>
#include <optional>

namespace tasks::insertformat {

// The bytes of a cell in an encoding, as StringUtils::HexB writes them ("61 62 63"). Characters
// the encoding cannot hold are written as "?" and counted. One converter serves a whole run, on
// any number of threads at once.
class HexConverter {
public:
    // The encoding as pEncoding names it (empty: the system default, UTF-8).
    explicit HexConverter(const QByteArray& encoding);

    // Nothing for an empty cell, which stays empty.
    std::optional<QString> convert(QAnyStringView cell);
    // Characters the conversion adds to the cell; never less than it adds.
    qint64 growth(QAnyStringView cell) const;
    std::int64_t unencodableCharacters() const { return unencodable_; }

private:
    qint64 byteLength(QAnyStringView cell) const;
    // The bytes of a Latin-1 cell in UTF-8 or Latin-1 without an encoder; false for other cells.
    bool latin1Bytes(QAnyStringView cell, QByteArray& bytes) const;

    QByteArray encoding_;
    bool utf8_;
    int unitBytes_;  // bytes per UTF-16 unit in the other encodings
    std::atomic<std::int64_t> unencodable_ = 0;
};

// A cell holding a whole decimal number (an optional sign, then digits, within 64 bits) written
// in base 8 or base 2, a negative number with its "-"; any other cell is left as it is.
std::optional<QString> toOctal(QAnyStringView cell);
std::optional<QString> toBinary(QAnyStringView cell);
// Characters the conversion adds to the cell.
qint64 octalGrowth(QAnyStringView cell);
qint64 binaryGrowth(QAnyStringView cell);

} // namespace tasks::insertformat
