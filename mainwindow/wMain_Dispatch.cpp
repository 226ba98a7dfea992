#include "mainwindow/wMain.h"

#include "mainwindow/ActionTable.h"

#include <QLabel>

void wMain::qList_Open() {}
void wMain::sOpenFindWindow() {}
void wMain::sOpenInsertWindow() {}
void wMain::sOpenInsertWindowForRemove() {}
void wMain::sOpenColumnWindow() {}

void wMain::sListSelected(const QString& itemText, int kind) {
    const ActionTable::Entry* e = ActionTable::find(itemText);
    if (!e) return;
    if (kind == 1) {
        sttInfo->setText(e->scopeText);
        return;
    }
    if (kind == 2 && e->start) e->start(*this);
}
