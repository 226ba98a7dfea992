#pragma once
// Reading a cell where it stands: the grid keeps each text as Latin-1 or UTF-16. The tests here
// are exact (letter case counts), and an empty text is found nowhere.
#include <QAnyStringView>
#include <QString>
#include <QStringView>

#include <type_traits>

namespace tasks {

// Calls f with the cell as a QLatin1StringView or a QStringView.
template <class F>
decltype(auto) withText(QAnyStringView cell, F&& f) {
    return cell.visit([&f](auto view) -> decltype(auto) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QLatin1StringView> || std::is_same_v<View, QStringView>) {
            return f(view);
        } else {
            const QString copy = view.toString();
            return f(QStringView(copy));
        }
    });
}

// The part of a cell that stays when a task cuts it: `length` characters from `from`.
struct CellCut {
    qsizetype from = 0;
    qsizetype length = 0;
};

// The part itself, in the cell's own form and without a copy (of a Latin-1 or UTF-16 cell, as the
// grid keeps them).
QAnyStringView cutView(QAnyStringView cell, CellCut cut);
QString cutText(QAnyStringView cell, CellCut cut);

// Where text first occurs at or after `from`; -1 when it does not (an empty text included).
qsizetype indexOfText(QLatin1StringView cell, QStringView text, qsizetype from = 0);
qsizetype indexOfText(QStringView cell, QStringView text, qsizetype from = 0);

// Occurrences of text, left to right without overlaps; 0 for an empty text.
qint64 countText(QAnyStringView cell, QStringView text);

bool containsText(QAnyStringView cell, QStringView text);
bool beginsWithText(QAnyStringView cell, QStringView text);
bool endsWithText(QAnyStringView cell, QStringView text);
bool isText(QAnyStringView cell, QStringView text);

} // namespace tasks
