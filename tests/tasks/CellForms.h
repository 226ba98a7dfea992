#pragma once
// Cell operations get each cell as the grid keeps it: Latin-1 where every character fits, UTF-16
// otherwise. These run a check on a cell in every form it can take.
#include "support/PrintQString.h"
#include "tasks/frame/CellText.h"

#include <QAnyStringView>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

inline QString u(const char16_t* s) { return QString::fromUtf16(s); }

inline bool fitsLatin1(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 256; });
}

// Calls check with the cell in each form the grid may hand out.
inline void eachForm(const QString& cell, const std::function<void(QAnyStringView)>& check) {
    {
        SCOPED_TRACE("UTF-16");
        check(QAnyStringView(cell));
    }
    if (fitsLatin1(cell)) {
        SCOPED_TRACE("Latin-1");
        const QByteArray latin1 = cell.toLatin1();
        check(QAnyStringView(QLatin1StringView(latin1)));
    }
}

// The text a cut leaves, as the frame writes it; nothing when the cell stays whole.
inline std::optional<QString> cutResult(QAnyStringView cell, const std::optional<tasks::CellCut>& cut) {
    if (!cut) return std::nullopt;
    return tasks::cutText(cell, *cut);
}

// The new text, and nothing when the cell stays as it is.
inline void expectResult(const std::optional<QString>& got, const QString& cell, const QString& expected) {
    EXPECT_EQ(got.value_or(cell), expected);
    if (expected == cell) {
        EXPECT_FALSE(got.has_value()) << "an unchanged cell is not written";
    }
}
