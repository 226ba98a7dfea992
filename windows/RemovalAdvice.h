#pragma once
// How to remove the program completely on Linux, said alike by Delete Preferences and the help:
// its package, and the data folder named by its path.
#include <QString>

namespace RemovalAdvice {

QString fText();

} // namespace RemovalAdvice
