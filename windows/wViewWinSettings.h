#pragma once
// The window-settings viewer: the cache's stored window places in a six-column list, with Reset
// (zeros, kept for the rest of the run) and Delete for the chosen row. It centres itself on the
// main screen and stores no place of its own.
#include "app/SingleWindow.h"

#include <QWidget>

class QGroupBox;
class QPushButton;
namespace platform {
class ListBox;
}

class wViewWinSettings : public QWidget, public SingleWindow<wViewWinSettings> {
    Q_OBJECT
public:
    wViewWinSettings();

    QGroupBox* grpBox1 = nullptr;
    platform::ListBox* lstWindows = nullptr;
    QPushButton* btnReset = nullptr;
    QPushButton* btnDelete = nullptr;

    void lstWindows_Change();
    void btnReset_Action();
    void btnDelete_Action();

    // Where the viewer opens on a main screen of that size: centred, whole pixels, possibly negative.
    static QPoint fCentredPlace(int screenWidth, int screenHeight, QSize minimum);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void _CreateControls0();
    void Event_Open();
    void Event_Close();
    void sGetWindowPosition();
    void sShowWindows();
    // The name in the selected row's first cell; empty when no row is selected.
    QString selectedName() const;

    const QString pWindowName = QStringLiteral("View Window Settings");
};
