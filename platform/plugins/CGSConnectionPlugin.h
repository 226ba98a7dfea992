#pragma once
// The connection that hands out window handles and transitions, in place of the window server's.
#include "platform/plugins/CGSTransitionPlugin.h"
#include "platform/plugins/CGSTransitionRequestPlugin.h"

#include <memory>

class QWidget;

class CGSConnectionPlugin {
public:
    std::shared_ptr<CGSWindowPlugin> CGSWindow(QWidget* window) const;
    // Refused (null) unless the request names a top-level window that is showing.
    std::unique_ptr<CGSTransitionPlugin> NewTransition(const CGSTransitionRequestPlugin& request) const;
};
