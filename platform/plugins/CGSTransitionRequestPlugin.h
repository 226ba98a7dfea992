#pragma once
// The settings of one window transition, read by CGSConnectionPlugin::NewTransition.
#include "platform/plugins/CGSWindowPlugin.h"

#include <memory>

struct CGSTransitionRequestPlugin {
    int TransitionType = 0;
    int TransitionOption = 0;
    bool HasBackGround = false;
    bool HasBackColor = false;
    std::shared_ptr<CGSWindowPlugin> Win;
};
