#pragma once
// Restores a window's size and place from the cache when it opens and stores them when it closes.
#include <QObject>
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

// What every window that keeps its place uses: restored as the window opens, stored once as it
// closes, and stored when the program ends with the window still open, also when the event loop
// ends without asking any window to close.
class WindowPlace : public QObject {
public:
    WindowPlace(QWidget* window, QString windowName);
    ~WindowPlace() override;

    const QString& name() const { return name_; }
    // Size and place from the cache; the next close or quit stores them again.
    void restore();
    // The window shows again without a restore: the next close or quit stores again.
    void reopen() { done_ = false; }
    // Once per opening; a quit after it stores nothing more.
    void store();
    // Keeps nothing of this opening, not even when the program quits.
    void drop() { done_ = true; }

private:
    QWidget* window_;
    const QString name_;
    bool done_ = false;
};
