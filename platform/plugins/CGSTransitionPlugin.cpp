/*
 * Fades a widget's window opacity from its value at construction down to 0 with a
 * QPropertyAnimation. Wait runs a local event loop until the fade ends, and Release stops the fade
 * and puts the starting opacity back.
 */
#include "platform/plugins/CGSTransitionPlugin.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace {
// Clamps to 0–60 seconds before converting; for example 0.5 s gives 500 ms.
int milliseconds(float seconds) { return static_cast<int>(std::clamp(seconds, 0.0f, 60.0f) * 1000.0f); }
} // namespace

CGSTransitionPlugin::CGSTransitionPlugin(QWidget* window, int transitionType)
    : window_(window), transitionType_(transitionType) {
    if (window_) startOpacity_ = window_->windowOpacity();
}

CGSTransitionPlugin::~CGSTransitionPlugin() { Release(); }

void CGSTransitionPlugin::Invoke(float seconds) {
    if (!window_ || animation_) return;
    // Only one fade per object. The animation's parent is the window, so it is deleted along with
    // the window.
    animation_ = new QPropertyAnimation(window_, "windowOpacity", window_);
    animation_->setDuration(milliseconds(seconds));
    animation_->setStartValue(startOpacity_);
    animation_->setEndValue(0.0);
    // Flip turns away quickly, warp fade and cube ease out.
    animation_->setEasingCurve(transitionType_ == 9 ? QEasingCurve::InCubic : QEasingCurve::OutQuad);
    animation_->start();
}

// The loop ends when the fade finishes, when the animation is deleted, or 250 ms after the given
// time, whichever comes first. Returns at once if no fade is running.
void CGSTransitionPlugin::Wait(float seconds) {
    if (!animation_ || animation_->state() != QAbstractAnimation::Running) return;
    QEventLoop loop;
    QObject::connect(animation_, &QAbstractAnimation::finished, &loop, &QEventLoop::quit);
    QObject::connect(animation_, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(milliseconds(seconds) + 250, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// After the delete, the QPointer reads null, so a second Release, such as the one in the
// destructor, only restores the opacity.
void CGSTransitionPlugin::Release() {
    if (animation_) {
        animation_->stop();
        delete animation_;
    }
    if (window_) window_->setWindowOpacity(startOpacity_);
}
