#include "tasks/find/FindOps.h"

namespace tasks::find {

QString replaceText(const QString& cell, const QString& find, const QString& replacement) {
    if (find.isEmpty() || !cell.contains(find)) return cell;
    return QString(cell).replace(find, replacement);
}

bool containsText(const QString& cell, const QString& find) { return !find.isEmpty() && cell.contains(find); }

bool beginsWithText(const QString& cell, const QString& find) { return !find.isEmpty() && cell.startsWith(find); }

bool isText(const QString& cell, const QString& find) { return !find.isEmpty() && cell == find; }

} // namespace tasks::find
