#pragma once
// Where the lines (paragraphs) of a text box wrap, found lazily and in time linear in their
// length: a paragraph is laid out a chunk at a time, each chunk's last line started again by the
// next, so a line of a million characters never meets the layout whole, and the breaks are those
// of the line laid out in one go. After an edit, only lines from the one before the edit on are
// laid out again, until the new breaks meet the old ones. Lines not yet needed are estimated and
// laid out by work() when there is time.
//
// A paragraph of Latin, Greek and Cyrillic text alone is drawn unshaped (no kerning), which lets
// SimpleLineBreaks wrap it by adding up advances; every other paragraph is shaped. Lines are drawn
// from a layout of a few of them with the text around them, so each is placed as in a layout of
// the whole paragraph.
#include "platform/textbox/SimpleLineBreaks.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <Qt>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QDeadlineTimer;

namespace platform {

class WrappedLines {
public:
    // The text being laid out, a paragraph (a line without its line end) at a time.
    class Source {
    public:
        virtual ~Source() = default;
        virtual int paragraphCount() const = 0;
        virtual int paragraphLength(int paragraph) const = 0;
        virtual QString paragraphText(int paragraph, int from, int length) const = 0;
        virtual Qt::LayoutDirection paragraphDirection(int paragraph) const = 0;
    };

    // Lines of one paragraph laid out for drawing and hit tests: line(i) is the paragraph's line
    // firstLine + i, and the layout's text starts at the paragraph's offset `base`. The layout
    // holds some text before the first line (in a line of its own, never shown) and after the last.
    struct Window {
        std::unique_ptr<QTextLayout> layout;
        int paragraph = -1;
        int firstLine = 0;
        int base = 0;
        // Lines of the layout before line(0).
        int skipped = 0;
        QTextLine line(int i) const { return layout->lineAt(i + skipped); }
    };

    explicit WrappedLines(const Source& source);

    void setFont(const QFont& font);
    // The font paragraph p is laid out and drawn in: shaped unless the paragraph needs no shaping.
    const QFont& fontOf(int p);
    // Whether a character, or every character of a text, needs no shaping to be drawn right.
    static bool drawsUnshaped(QChar c);
    static bool drawsUnshaped(const QString& text);
    // The width lines wrap at; everything is laid out anew.
    void setWidth(qreal width);
    qreal width() const { return width_; }
    qreal lineHeight() const { return lineHeight_; }
    qreal ascent() const { return ascent_; }

    // The source changed wholly.
    void reset();
    // Paragraphs [first, first + removed) became [first, first + added); each new one is unknown.
    void replaceParagraphs(int first, int removed, int added);
    // Within paragraph p, `removed` characters at `offset` became `added` ones.
    void editParagraph(int p, int offset, int removed, int added);

    int paragraphCount() const { return int(paragraphs_.size()); }
    // The lines of a paragraph: exact once laid out wholly, else an estimate.
    int lineCount(int p) const;
    bool isComplete(int p) const { return paragraphs_[p].complete; }
    // The line of paragraph p that holds `offset` (a line's start belongs to it), laying out what
    // it takes.
    int lineOf(int p, int offset);
    // Where line `line` of paragraph p starts and ends; laid out as needed.
    int lineStart(int p, int line);
    int lineEnd(int p, int line);
    // Whether paragraph p has line `line`, laying out what it takes to know.
    bool hasLine(int p, int line);
    // All lines of p: lays it out wholly.
    int exactLineCount(int p);

    // Lines before paragraph p, and in all, estimates included.
    int linesBefore(int p);
    int totalLines();
    // The paragraph and line at a line number counted from the top, by the same estimates.
    std::pair<int, int> lineAtNumber(int number);

    // Lays out lines not yet needed until the deadline; whether any are left.
    bool work(const QDeadlineTimer& deadline);
    bool hasWork() const;

    // Lines [first, first + count) of paragraph p, laid out with `formats` (in the paragraph's
    // offsets), each line placed lineHeight() below the one before.
    Window window(int p, int first, int count, const QList<QTextLayout::FormatRange>& formats = {});

private:
    struct Paragraph {
        // Starts of the lines known; while incomplete, the last is where laying out goes on.
        std::vector<int> starts{0};
        bool complete = false;
        // After an edit: the line starts that followed it, moved by it, and whether they reached
        // the end; a new start that meets one of them takes the rest.
        std::vector<int> oldStarts;
        bool oldComplete = false;
        std::optional<Qt::LayoutDirection> direction;
        enum class Shaping : char { Unknown, Unshaped, Shaped } shaping = Shaping::Unknown;
        // Characters a line held on average when last laid out wholly, at the width of then.
        qreal charactersPerLine = 0;
    };

    // Everything laid out anew, for a new font or width; the width before, for estimates.
    void rewrap(qreal widthBefore);
    QTextOption option(int p);
    // Lays out one more chunk of paragraph p.
    void layoutChunk(int p);
    // The starts of the lines after the first of `text`, laid out by Qt.
    std::vector<int> layoutStarts(const QString& text, const QTextOption& option, const QFont& font) const;
    // Characters a line of p holds, for estimates.
    qreal estimatedCharactersPerLine(const Paragraph& q) const;
    // Characters a line holds at the font's average width, for estimates where nothing better is known.
    qreal averageCharactersPerLine() const;
    void rejoin(Paragraph& q, size_t fromIndex);
    // Lays out p until line `line` is known whole (or p is).
    void ensureLine(int p, int line);
    void countsChanged() { countsValid_ = false; }
    void recount();

    const Source& source_;
    QFont font_;
    // Shapes nothing that needs no shaping, so simple text is laid out as SimpleLineBreaks finds.
    QFont unshapedFont_;
    std::unique_ptr<SimpleLineBreaks> simple_;
    qreal width_ = 0;
    // A line's height as Qt's text boxes have it, and where its baseline lies.
    qreal lineHeight_ = 1;
    qreal ascent_ = 0;
    qreal averageCharacterWidth_ = 1;
    std::vector<Paragraph> paragraphs_;
    // Line numbers where each paragraph starts, and the total at the end.
    std::vector<int> firstLines_;
    bool countsValid_ = false;
    // No paragraph before this one has lines left to lay out.
    int firstUnfinished_ = 0;
};

} // namespace platform
