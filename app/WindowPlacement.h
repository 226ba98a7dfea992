#pragma once
// Restores a window's size and place from the cache when it opens and stores them when it closes.
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QWidget;

namespace WindowPlacement {

// A window with no stored row keeps its own size; one wholly off-screen goes to 100, 140.
void restore(QWidget* window, const QString& windowName);
// Height, width, left and top of the window, with the transparency 100.
void store(QWidget* window, const QString& windowName);

// The place a window opens at: the stored size raised to the minimum, or the design size when
// nothing was stored; 100, 140 when the result would lie wholly outside every screen.
QRect fPlacement(bool stored, const QSize& designSize, const QSize& minimumSize, int height, int width, int left,
                 int top, const std::vector<QRect>& screens);

} // namespace WindowPlacement
