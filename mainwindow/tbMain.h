#pragma once
// The main window's toolbar: open, preferences, save, zoom, help and support buttons with spaces.
// A click reaches the window as QToolBar::actionTriggered with the item, told apart by its name.
#include <QToolBar>

class tbMain : public QToolBar {
    Q_OBJECT
public:
    explicit tbMain(QWidget* parent = nullptr);

    QAction* tooOpenTAB = nullptr;
    QAction* tooOpenCSV = nullptr;
    QAction* tooOpenText = nullptr;
    QAction* spc1 = nullptr;
    QAction* tooPrefs = nullptr;
    QAction* spcLast = nullptr;
    QAction* tooSave = nullptr;
    QAction* spc2 = nullptr;
    QAction* tooZoom = nullptr;
    QAction* spc3 = nullptr;
    QAction* tooHelp = nullptr;
    QAction* tooSupport = nullptr;
};
