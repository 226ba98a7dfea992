#pragma once
// Text from the update host cut down to what a dialog shows at once, so that however long it is,
// the dialog lays out at once and fits on the screen.
#include <QString>

namespace ShownText {

// At most `maxLines` lines and `maxChars` characters in all (line ends counted), then "…" where
// anything but blanks was left out.
QString fBounded(const QString& text, int maxLines, int maxChars);

} // namespace ShownText
