/*
 * Draws a styled help text page by page onto a printer, scaled so that one unit is 1/72 inch,
 * using the block place and size from the header.
 */
#include "windows/HelpPrint.h"

#include "platform/widgets/StyledTextPrinter.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>

namespace HelpPrint {

int fPrintText(QPrinter& printer, const QString& text, const QFont& font, const QColor& colour) {
    QPainter g;
    if (!g.begin(&printer)) return 0;
    // Resolution is in dots per inch, so at 600 dpi one unit becomes 600/72 ≈ 8.33 dots.
    const qreal unitsToDots = printer.resolution() / 72.0;
    g.scale(unitsToDots, unitsToDots);
    platform::StyledTextPrinter blocks(text, font, colour, kBlockWidth);
    int pages = 1;
    while (!blocks.Eof()) {
        blocks.DrawBlock(g, kBlockLeft, kBlockTop, kBlockHeight);
        // A new page starts only while text remains after a block, so no blank page follows the
        // last one.
        if (!blocks.Eof()) {
            printer.newPage();
            ++pages;
        }
        // Tasks started from the main window go on while a long text prints.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    g.end();
    return pages;
}

} // namespace HelpPrint
