#pragma once
// Column widths from a list box's widths string such as "100", "*", "50,*" or "25%,2*,*".
#include <QString>

#include <vector>

namespace platform {

// Entries are separated by commas: a pixel count ("100"), a percentage of the available width
// ("25%"), or a share of what the other entries leave ("*", "2*"). Columns past the entries, and
// empty or unreadable entries, take one share each. Every width is at least `minimum`.
std::vector<int> ResolveColumnWidths(const QString& widths, int columns, int available, int minimum);

} // namespace platform
