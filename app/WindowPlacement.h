#pragma once
// Restores a window's size and place from the cache when it opens and stores them when it closes.
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QWidget;

namespace WindowPlacement {

// States in which a window is larger than its own place.
inline constexpr Qt::WindowStates kGrownStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// A window with no stored row keeps its own size; one wholly off-screen goes to 100, 140; every
// window opens wholly on the free area of a screen, frame included.
void restore(QWidget* window, const QString& windowName);
// Height, width, left and top of the window, with the transparency 100. A maximised or
// full-screen window stores `normalPlace` (its frame's top-left and its content size before it
// grew) when that is valid, else its normal geometry.
void store(QWidget* window, const QString& windowName, const QRect& normalPlace = {});

// The place a window opens at, as its frame's top-left and its content size: the stored size
// raised to the minimum, or the design size when nothing was stored; 100, 140 when the frame would
// lie wholly outside every area. Stored values, whatever their size, are first brought into the
// areas' span, so that no sum taken of them can overflow. Then the frame is brought wholly onto the free area it overlaps
// most, moved the least distance and sized down (never below the minimum) where it is larger.
QRect fPlacement(bool stored, const QSize& designSize, const QSize& minimumSize, int height, int width, int left,
                 int top, const QMargins& frame, const std::vector<QRect>& areas);

// The frame the window manager puts around a window: its own once it has been framed, before that
// the last one seen around a window of the program, or at first a title bar and a thin border.
QMargins frameMargins(const QWidget* window);

} // namespace WindowPlacement

// What every window that keeps its place uses: restored as the window opens, stored once as it
// closes, and stored when the program ends with the window still open, also when the event loop
// ends without asking any window to close. It follows the window's normal place, which a
// maximised or full-screen window stores.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    const QString name_;
    bool done_ = false;
    QRect normal_;  // frame's top-left and content size while neither maximised nor full screen
};
