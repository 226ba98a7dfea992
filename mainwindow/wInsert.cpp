/*
 * Builds the insert dialog's text area and, on proceed, hands its text and the stored insert
 * number to an idle main window as an Insert task.
 */
#include "mainwindow/wInsert.h"

#include "app/mCodeBaseGlv.h"
#include "mainwindow/wMain.h"


wInsert::wInsert(QWidget* parent) : SingleTaskDialog(parent, QStringLiteral("Insert"), QStringLiteral("Insert")) {
    grp1 = addGroup({20, 6, 264, 95}, QStringLiteral("Text"));
    edtInsert = addTextArea(grp1, {29, 32, 246, 58});
    setUp({304, 153}, 113);
}

void wInsert::pbProceed_Action() {
    wMain* w = idleMain();
    if (!w) return;
    // The shown flag is cleared only when the task actually started.
    if (startTask(*w, ActionTable::Dialog::Insert, mCodeBaseGlv::GETpInsertNumber(), edtInsert->text()))
        mCodeBaseGlv::SETpInsertVisible(false);
}

void wInsert::cancelSteps() {
    mCodeBaseGlv::SETpInsertVisible(false);
    mCodeBaseGlv::SETpInsertNumber(0);
}
