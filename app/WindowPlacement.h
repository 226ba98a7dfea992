#pragma once
// Restores a window's size and place from the cache when it opens and stores them when it closes.
#include <QString>

class QWidget;

namespace WindowPlacement {

// A window with no stored row keeps its own size; one wholly off-screen goes to 100, 140.
void restore(QWidget* window, const QString& windowName);
void store(QWidget* window, const QString& windowName);

} // namespace WindowPlacement
