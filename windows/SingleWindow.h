#pragma once
// One instance of a secondary window at a time: Instance() returns the open one or builds a new
// one; a closed window is gone at once, so the next Instance() builds afresh.
template <class W>
class SingleWindow {
public:
    static W& Instance() {
        if (!instance_) instance_ = new W();
        return *instance_;
    }
    // The open window, or nullptr.
    static W* Existing() { return instance_; }

protected:
    SingleWindow() = default;
    ~SingleWindow() { forget(); }
    // Called when the window closes; its deletion follows later.
    void forget() {
        if (instance_ == this) instance_ = nullptr;
    }

private:
    static inline W* instance_ = nullptr;
};
