#pragma once
// What the Replace and Find tasks do to one cell. Comparisons are exact (letter case counts); an
// empty find text is found nowhere.
#include <QString>

namespace tasks::find {

// Every occurrence of find, left to right without overlaps, replaced.
QString replaceText(const QString& cell, const QString& find, const QString& replacement);

bool containsText(const QString& cell, const QString& find);
bool beginsWithText(const QString& cell, const QString& find);
bool isText(const QString& cell, const QString& find);

} // namespace tasks::find
