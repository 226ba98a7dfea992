#pragma once
// Prints a help text on fixed pages: 540 x 648 units at 72 units an inch from the printable
// area's corner, one block of text 492 x 600 at 36, 36 on each page, whatever the paper.
#include <QColor>
#include <QFont>
#include <QString>

class QPrinter;

namespace HelpPrint {

inline constexpr int kPageWidth = 540;
inline constexpr int kPageHeight = 648;
inline constexpr int kBlockLeft = 36;
inline constexpr int kBlockTop = 36;
inline constexpr int kBlockWidth = kPageWidth - 48;
inline constexpr int kBlockHeight = kPageHeight - 48;

// The number of pages printed; 0 when the printer could not be opened.
int fPrintText(QPrinter& printer, const QString& text, const QFont& font, const QColor& colour);

} // namespace HelpPrint
