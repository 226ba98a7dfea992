#pragma once
// A secondary window that keeps its size and place in the cache under its name: restored when it
// opens, stored once when it closes or when the program ends with it open. Closing deletes it.
#include "app/WindowPlacement.h"

#include <QWidget>

class PlacedWindow : public QWidget {
    Q_OBJECT
public:
    const QString& windowName() const { return place_.name(); }

protected:
    PlacedWindow(const QString& windowName, Qt::WindowFlags flags);

    // Size and place from the cache (the window's design size when nothing is stored).
    void sGetWindowPosition();
    void closeEvent(QCloseEvent* event) override;
    // What the window does as it closes, before its place is stored.
    virtual void Event_Close() {}
    // Drops the window's single-instance reference.
    virtual void forgetInstance() = 0;

private:
    WindowPlace place_;
};
