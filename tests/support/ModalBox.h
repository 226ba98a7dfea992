#pragma once
// The real message boxes, looked at while they are up.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

// Runs `show`, which opens a modal message box and returns once it is closed; `look` is given the
// box once it is up, and closes it.
inline void whileModalBoxShown(const std::function<void()>& show, const std::function<void(QMessageBox&)>& look) {
    std::function<void()> poll = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            QTimer::singleShot(0, poll);
            return;
        }
        look(*box);
    };
    QTimer::singleShot(0, poll);
    show();
}
