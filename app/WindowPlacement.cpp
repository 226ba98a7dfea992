#include "app/WindowPlacement.h"

#include "app/mCodeBaseCsh.h"
#include "app/mCodeBaseGlv.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <map>
#include <utility>

namespace WindowPlacement {

namespace {

// The last frame a window manager put around one of our windows, by kind of window (a tool
// window's frame is often thinner than a main window's).
std::map<Qt::WindowType, QMargins>& lastFrames() {
    static std::map<Qt::WindowType, QMargins> frames;
    return frames;
}

// One side of the frame on one area: no longer than the area unless the least length forbids,
// then moved the least distance onto it (to its start when it is as long or longer).
std::pair<int, int> fitted(int start, int length, int least, int areaStart, int areaLength) {
    length = std::min(length, std::max(areaLength, least));
    if (length >= areaLength) return {areaStart, length};
    return {std::clamp(start, areaStart, areaStart + areaLength - length), length};
}

} // namespace

QRect fPlacement(bool stored, const QSize& designSize, const QSize& minimumSize, int height, int width, int left,
                 int top, const QMargins& frame, const std::vector<QRect>& areas) {
    // What the cache holds may be any number: it is brought into the screens' span before any sum
    // is taken of it. A window larger than the span is sized down below anyway, and a place
    // wholly off the span stays wholly off, so nothing else changes.
    QRect span;
    for (const QRect& area : areas) span |= area;
    if (span.isEmpty()) span = QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize size = stored ? QSize(std::max(std::clamp(width, 0, span.width()), minimumSize.width()),
                                      std::max(std::clamp(height, 0, span.height()), minimumSize.height()))
                              : designSize;
    const QSize outerSize = size.grownBy(frame);
    QRect outer(QPoint(std::clamp(left, span.left() - outerSize.width(), span.right() + 1),
                       std::clamp(top, span.top() - outerSize.height(), span.bottom() + 1)),
                outerSize);
    auto overlap = [&](const QRect& area) {
        const QRect common = area.intersected(outer);
        return common.isEmpty() ? 0LL : static_cast<long long>(common.width()) * common.height();
    };
    if (std::none_of(areas.begin(), areas.end(), [&](const QRect& a) { return overlap(a) > 0; }))
        outer.moveTopLeft(QPoint(100, 140));
    if (areas.empty()) return {outer.topLeft(), size};
    const QRect area = *std::max_element(areas.begin(), areas.end(),
                                         [&](const QRect& a, const QRect& b) { return overlap(a) < overlap(b); });
    const QSize least = minimumSize.grownBy(frame);
    const auto [x, w] = fitted(outer.left(), outer.width(), least.width(), area.left(), area.width());
    const auto [y, h] = fitted(outer.top(), outer.height(), least.height(), area.top(), area.height());
    return {QPoint(x, y), QSize(w, h).shrunkBy(frame)};
}

QMargins frameMargins(const QWidget* window) {
    const Qt::WindowType kind = window ? window->windowType() : Qt::Window;
    if (window && window->windowHandle()) {
        const QMargins known = window->windowHandle()->frameMargins();
        if (!known.isNull()) return lastFrames()[kind] = known;
    }
    if (const auto same = lastFrames().find(kind); same != lastFrames().end()) return same->second;
    // Of another kind of window only: each side as wide as the widest seen.
    QMargins widest;
    for (const auto& [other, frame] : lastFrames())
        widest = QMargins(std::max(widest.left(), frame.left()), std::max(widest.top(), frame.top()),
                          std::max(widest.right(), frame.right()), std::max(widest.bottom(), frame.bottom()));
    if (!widest.isNull()) return widest;
    // Before any window has been framed: a title bar and a thin border, or a little more.
    const int border = 8;
    return {border, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border};
}

void restore(QWidget* window, const QString& windowName) {
    if (!window) return;
    const bool stored = mCodeBaseCsh::SQL_f_Cache_FetchWindowPosition(windowName);
    std::vector<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas.push_back(screen->availableGeometry());
    using namespace mCodeBaseGlv;
    // Windows laid out by a layout carry their minimum in the hint rather than in minimumSize.
    const QSize minimum = window->minimumSize().expandedTo(window->minimumSizeHint());
    const QRect place = fPlacement(stored, window->size(), minimum, GETpWinHeight(), GETpWinWidth(), GETpWinLeft(),
                                   GETpWinTop(), frameMargins(window), areas);
    window->resize(place.size());
    window->move(place.topLeft());
}

void store(QWidget* window, const QString& windowName, const QRect& normalPlace) {
    if (!window) return;
    QRect place(window->pos(), window->size());
    if (window->windowState() & kGrownStates) {
        const QRect normal = normalPlace.isValid() ? normalPlace : window->normalGeometry();
        if (normal.isValid()) place = normal;
    }
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(windowName, place.height(), place.width(), place.x(), place.y(),
                                                   100);
}

} // namespace WindowPlacement

WindowPlace::WindowPlace(QWidget* window, QString windowName) : window_(window), name_(std::move(windowName)) {
    connect(qApp, &QCoreApplication::aboutToQuit, this, &WindowPlace::store);
    window_->installEventFilter(this);
}

WindowPlace::~WindowPlace() = default;

bool WindowPlace::eventFilter(QObject* watched, QEvent* event) {
    // Qt reports a window manager's maximise before the move and resize that follow it.
    const bool moved = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    const bool normal = !(window_->windowState() & (WindowPlacement::kGrownStates | Qt::WindowMinimized));
    if (watched == window_ && moved && normal) {
        normal_ = QRect(window_->pos(), window_->size());
        if (window_->isVisible()) WindowPlacement::frameMargins(window_);
    }
    return QObject::eventFilter(watched, event);
}

void WindowPlace::restore() {
    WindowPlacement::restore(window_, name_);
    normal_ = QRect(window_->pos(), window_->size());
    done_ = false;
}

void WindowPlace::store() {
    if (done_) return;
    done_ = true;
    WindowPlacement::store(window_, name_, normal_);
}
