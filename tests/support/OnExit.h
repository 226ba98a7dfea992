#pragma once
// Undoes a test's change to shared state (a seam, a setting, a table) when the scope ends,
// however it ends: a failed ASSERT leaves the test at once, and the next test must not inherit it.
#include <functional>
#include <utility>

class OnExit {
public:
    explicit OnExit(std::function<void()> undo) : undo_(std::move(undo)) {}
    ~OnExit() { undo_(); }
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

private:
    std::function<void()> undo_;
};
