#pragma once
// One instance of a window at a time. Instance() returns the open one or builds a new one from
// the arguments given (a parent, say); Existing() the open one, or nullptr. A window counts as
// open from its construction until it is destroyed, or until it calls forget(): a window that is
// gone once closed does so as it closes, and the next Instance() builds afresh. A window whose
// constructor is private names SingleWindow<W> its friend.
#include <utility>

template <class W>
class SingleWindow {
public:
    template <class... Args>
    static W& Instance(Args&&... args) {
        if (!instance_) new W(std::forward<Args>(args)...);
        return *Existing();
    }
    static W* Existing() { return static_cast<W*>(instance_); }

protected:
    // Open from here on, also while the rest of the window is being made.
    SingleWindow() { instance_ = this; }
    // A window whose construction throws is forgotten here too.
    ~SingleWindow() { forget(); }
    SingleWindow(const SingleWindow&) = delete;
    SingleWindow& operator=(const SingleWindow&) = delete;

    void forget() {
        if (instance_ == this) instance_ = nullptr;
    }

private:
    static inline SingleWindow* instance_ = nullptr;
};
