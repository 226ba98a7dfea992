#pragma once
// A label for plain text of any length, wrapped to its width: at word boundaries where it can,
// inside a word that is wider than a line, and at every line break of the text (CR, LF, CRLF).
// Its size hints ignore the text, so a long text never makes the window that holds it lay out
// the whole text to find a size. heightForWidth() is the height the whole text needs; when the
// label is lower than that, the last line it shows ends in "…".
#include <QLabel>
#include <QStringList>

class QTextLayout;

class WrappedLabel : public QLabel {
public:
    using QLabel::QLabel;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The lines as the label draws them at its present size.
    QStringList shownLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out in lines `width` wide; returns the height of the lines.
    int layOut(QTextLayout& layout, int width) const;
    // How many of the laid-out lines fit in `height`, and the last one's text when the text is
    // cut there (ending in "…"), else empty.
    struct Fit {
        int lines = 0;
        QString cutLine;
    };
    Fit fit(const QTextLayout& layout, QSize area) const;
};
