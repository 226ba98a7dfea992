#pragma once
// Where a line of simple text wraps, found by adding up plain advances: Qt's own layout takes time
// per line that grows with the rest of the text laid out, too slow for a line of a million
// characters. Simple text is text no shaping changes: Latin, Greek and Cyrillic letters, digits,
// punctuation and blanks, which join, combine and turn nothing, so with a font that shapes nothing
// it needs (QFont::PreferNoShaping) a run of it is as wide as its advances. The lines are Qt's
// but where the ink of a line's last character reaches past the width: those break sooner here.
#include <QFont>
#include <QFontMetricsF>
#include <QStringView>

#include <array>
#include <vector>

namespace platform {

class SimpleLineBreaks {
public:
    explicit SimpleLineBreaks(const QFont& font);

    static bool isSimple(QChar c);
    // Whether every character of `text` is simple.
    static bool isSimple(QStringView text);

    // The starts of the lines after the first, laying out simple `text` from its start in lines of
    // `width`: a line takes words (runs up to a blank or a break opportunity) while they fit, the
    // ink of the last one past its advance included; blanks at its end hang past it; a line that
    // a single word overfills takes characters while they fit instead.
    std::vector<int> lineStarts(QStringView text, qreal width);

private:
    struct Metrics {
        qreal advance = -1;  // < 0 until asked
        qreal overhang = 0;  // how far the ink reaches past the advance
    };
    const Metrics& metrics(QChar c);
    // The end of the line that starts at `start`, by words or, when `byCharacters`, characters.
    qsizetype lineEnd(QStringView text, qsizetype start, qreal width, bool byCharacters, qreal* used);

    QFontMetricsF font_;
    std::array<Metrics, 0x500> metrics_{};
    std::vector<bool> breaks_;
};

} // namespace platform
