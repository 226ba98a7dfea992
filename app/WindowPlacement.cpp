#include "app/WindowPlacement.h"

#include "app/mCodeBaseCsh.h"
#include "app/mCodeBaseGlv.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace WindowPlacement {

QRect fPlacement(bool stored, const QSize& designSize, const QSize& minimumSize, int height, int width, int left,
                 int top, const std::vector<QRect>& screens) {
    const QSize size = stored ? QSize(std::max(width, minimumSize.width()), std::max(height, minimumSize.height()))
                              : designSize;
    QRect place(QPoint(left, top), size);
    const bool onScreen =
        std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) { return screen.intersects(place); });
    if (!onScreen) place.moveTopLeft(QPoint(100, 140));
    return place;
}

void restore(QWidget* window, const QString& windowName) {
    if (!window) return;
    const bool stored = mCodeBaseCsh::SQL_f_Cache_FetchWindowPosition(windowName);
    std::vector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->geometry());
    using namespace mCodeBaseGlv;
    // Windows laid out by a layout carry their minimum in the hint rather than in minimumSize.
    const QSize minimum = window->minimumSize().expandedTo(window->minimumSizeHint());
    const QRect place = fPlacement(stored, window->size(), minimum, GETpWinHeight(), GETpWinWidth(), GETpWinLeft(),
                                   GETpWinTop(), screens);
    window->resize(place.size());
    window->move(place.topLeft());
}

void store(QWidget* window, const QString& windowName) {
    if (!window) return;
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(windowName, window->height(), window->width(), window->x(),
                                                   window->y(), 100);
}

} // namespace WindowPlacement

WindowPlace::WindowPlace(QWidget* window, QString windowName) : window_(window), name_(std::move(windowName)) {
    connect(qApp, &QCoreApplication::aboutToQuit, this, &WindowPlace::store);
}

WindowPlace::~WindowPlace() = default;

void WindowPlace::restore() {
    WindowPlacement::restore(window_, name_);
    done_ = false;
}

void WindowPlace::store() {
    if (done_) return;
    done_ = true;
    WindowPlacement::store(window_, name_);
}
