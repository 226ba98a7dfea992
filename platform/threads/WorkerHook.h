#pragma once
// A test hook that worker threads call: a test may set or clear it while a worker is inside it,
// so each call holds its own reference to the function it started with.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace platform {

template <class Signature>
class WorkerHook {
public:
    using Function = std::function<Signature>;

    // nullptr clears it.
    void set(Function f) {
        auto next = f ? std::make_shared<const Function>(std::move(f)) : nullptr;
        std::lock_guard lock(mutex_);
        current_ = std::move(next);
    }
    // The hook as it is now, or nullptr.
    std::shared_ptr<const Function> get() const {
        std::lock_guard lock(mutex_);
        return current_;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const Function> current_;
};

} // namespace platform
