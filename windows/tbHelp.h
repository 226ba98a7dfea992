#pragma once
// The Help window's toolbar: Speak, Print and a space. A click reaches the window as
// QToolBar::actionTriggered with the item, told apart by its name.
#include <QToolBar>

class tbHelp : public QToolBar {
    Q_OBJECT
public:
    explicit tbHelp(QWidget* parent = nullptr);

    QAction* tooSpeak = nullptr;
    QAction* tooPrint = nullptr;
    QAction* ToolItem1 = nullptr;
};
