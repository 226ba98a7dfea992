/*
 * Restores a window's size and place through WindowPlace. On close it runs the subclass hook,
 * stores the place, drops the single instance, and accepts.
 */
#include "windows/PlacedWindow.h"

#include <QCloseEvent>

PlacedWindow::PlacedWindow(const QString& windowName, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), place_(this, windowName) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void PlacedWindow::sGetWindowPosition() { place_.restore(); }

void PlacedWindow::closeEvent(QCloseEvent* event) {
    Event_Close();
    place_.store();
    forgetInstance();
    event->accept();
}
