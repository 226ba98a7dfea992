/*
 * Hands out window handles and fade transitions for Qt widgets; a transition is made only for a
 * live, visible top-level window.
 */
#include "platform/plugins/CGSConnectionPlugin.h"

std::shared_ptr<CGSWindowPlugin> CGSConnectionPlugin::CGSWindow(QWidget* window) const {
    return std::make_shared<CGSWindowPlugin>(window);
}

std::unique_ptr<CGSTransitionPlugin> CGSConnectionPlugin::NewTransition(const CGSTransitionRequestPlugin& request) const {
    // Win may be null, and window() is null once the widget is gone; both cases refuse the
    // transition.
    QWidget* window = request.Win ? request.Win->window() : nullptr;
    if (!window || !window->isWindow() || !window->isVisible()) return nullptr;
    return std::make_unique<CGSTransitionPlugin>(window, request.TransitionType);
}
