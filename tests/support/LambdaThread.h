#pragma once
// A cooperative thread whose run event calls the function it was made with.
#include "platform/threads/CooperativeThread.h"

#include <functional>
#include <utility>

class LambdaThread : public platform::Thread {
public:
    explicit LambdaThread(std::function<void()> f) : f_(std::move(f)) {}

protected:
    void Event_Run() override { f_(); }

private:
    std::function<void()> f_;
};
