#pragma once
// One window transition: the window fades out over the given time and gets its opacity back on
// Release. The transition type only chooses the pace of the fade.
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

class CGSTransitionPlugin {
public:
    CGSTransitionPlugin(QWidget* window, int transitionType);
    ~CGSTransitionPlugin();
    CGSTransitionPlugin(const CGSTransitionPlugin&) = delete;
    CGSTransitionPlugin& operator=(const CGSTransitionPlugin&) = delete;

    void Invoke(float seconds);
    // Returns once the fade has had the time; the event loop runs meanwhile, without user input.
    void Wait(float seconds);
    void Release();

private:
    QPointer<QWidget> window_;
    QPointer<QPropertyAnimation> animation_;
    int transitionType_;
    qreal startOpacity_ = 1.0;
};
