#include "tasks/find/FindOps.h"

#include <algorithm>

namespace tasks::find {

QString replaceText(const QString& cell, const QString& find, const QString& replacement) {
    qsizetype at = find.isEmpty() ? -1 : cell.indexOf(find);
    if (at < 0) return cell;
    // One pass and one allocation: most cells hold the text once or twice.
    QString out;
    out.reserve(cell.size() + 2 * std::max<qsizetype>(0, replacement.size() - find.size()));
    qsizetype from = 0;
    do {
        out.append(QStringView(cell).sliced(from, at - from)).append(replacement);
        from = at + find.size();
        at = cell.indexOf(find, from);
    } while (at >= 0);
    return out.append(QStringView(cell).sliced(from));
}

bool containsText(const QString& cell, const QString& find) { return !find.isEmpty() && cell.contains(find); }

bool beginsWithText(const QString& cell, const QString& find) { return !find.isEmpty() && cell.startsWith(find); }

bool isText(const QString& cell, const QString& find) { return !find.isEmpty() && cell == find; }

} // namespace tasks::find
