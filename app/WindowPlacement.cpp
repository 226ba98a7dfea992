#include "app/WindowPlacement.h"

namespace WindowPlacement {

void restore(QWidget*, const QString&) {}
void store(QWidget*, const QString&) {}

} // namespace WindowPlacement
