#pragma once
// Where a seam's implementation lives: made on first use (the real one, unless a test program set
// another default) and replaced by tests.
#include <functional>
#include <memory>
#include <utility>

namespace platform {

template <class Seam, class Real>
class SeamSlot {
public:
    using Factory = std::function<std::unique_ptr<Seam>()>;

    static Seam& get() {
        std::unique_ptr<Seam>& s = current();
        if (!s) s = fallback() ? fallback()() : std::make_unique<Real>();
        return *s;
    }
    // nullptr: back to the default.
    static void set(std::unique_ptr<Seam> seam) { current() = std::move(seam); }
    // Sets `seam` and hands back the one it replaces (nullptr when the default was in use).
    static std::unique_ptr<Seam> exchange(std::unique_ptr<Seam> seam) { return std::exchange(current(), std::move(seam)); }
    // What a reset goes back to; empty: the real one.
    static void setDefault(Factory factory) {
        fallback() = std::move(factory);
        current() = nullptr;
    }

private:
    static std::unique_ptr<Seam>& current() {
        static std::unique_ptr<Seam> s;
        return s;
    }
    static Factory& fallback() {
        static Factory f;
        return f;
    }
};

} // namespace platform
