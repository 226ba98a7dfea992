#pragma once
// The window server's handle of one window, in place of the transition plug-in's window class.
#include <QPointer>
#include <QWidget>

class CGSWindowPlugin {
public:
    explicit CGSWindowPlugin(QWidget* window) : window_(window) {}
    // Null once the window is gone.
    QWidget* window() const { return window_.data(); }

private:
    QPointer<QWidget> window_;
};
