#pragma once
// Prints a text block by block: the text is laid out at a fixed width, and each block takes the
// whole lines that fit in its height, so no line is ever cut between two pages.
#include <QColor>
#include <QFont>
#include <QString>
#include <QTextDocument>

#include <vector>

class QPainter;

namespace platform {

class StyledTextPrinter {
public:
    StyledTextPrinter(const QString& text, const QFont& font, const QColor& colour, qreal width);

    // Draws the next block, at most `height` high, with its top left at (left, top). A line taller
    // than the block is drawn on its own, cut at the block's foot, so printing always moves on.
    void DrawBlock(QPainter& g, qreal left, qreal top, qreal height);
    // True once every line with something to see has been drawn; blank lines at the very end are
    // not worth a page of their own.
    bool Eof() const { return next_ >= lines_.size(); }

private:
    struct Line {
        qreal top;
        qreal bottom;
    };
    QTextDocument document_;
    QColor colour_;
    std::vector<Line> lines_;
    std::size_t next_ = 0;
};

} // namespace platform
