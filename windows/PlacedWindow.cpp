#include "windows/PlacedWindow.h"

#include "app/WindowPlacement.h"

#include <QCloseEvent>
#include <QCoreApplication>

PlacedWindow::PlacedWindow(const QString& windowName, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), pWindowName(windowName) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Open when the program ends: its place is kept as on a close.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &PlacedWindow::storePlace);
}

void PlacedWindow::sGetWindowPosition() { WindowPlacement::restore(this, pWindowName); }

void PlacedWindow::closeEvent(QCloseEvent* event) {
    Event_Close();
    storePlace();
    forgetInstance();
    event->accept();
}

void PlacedWindow::storePlace() {
    if (stored_) return;
    stored_ = true;
    WindowPlacement::store(this, pWindowName);
}
