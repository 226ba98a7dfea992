#pragma once
// What the insert and padding tasks do to one cell, and how much each can add to it.
#include <QAnyStringView>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tasks::insertformat {

// text before / after the cell; an empty text changes nothing.
std::optional<QString> insertAtBeginning(QAnyStringView cell, const QString& text);
std::optional<QString> insertAtEnd(QAnyStringView cell, const QString& text);

enum class Align { Right, Left, Centre };

// The cell padded with repeats of pad to `width` characters (code points), as StringUtils'
// PadLeft (Right), PadRight (Left) and PadBoth (Centre) do it.
std::optional<QString> pad(QAnyStringView cell, Align align, int width, const QString& pad);
// Characters padding can add to the cell; never less than it adds.
qint64 padGrowth(QAnyStringView cell, int width, const QString& pad);

// The width typed in the dialog: a whole number from 1 to StringUtils::kMaxWidth once the blanks
// around it are trimmed; nothing otherwise.
std::optional<int> parseWidth(const QString& typed);
// What the user is told when parseWidth refuses.
QString widthRefusalText();

} // namespace tasks::insertformat
