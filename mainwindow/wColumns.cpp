#include "mainwindow/wColumns.h"

#include "app/mCodeBaseGlv.h"
#include "app/mCodebaseStd.h"
#include "mainwindow/ActionNames.h"
#include "mainwindow/ColumnList.h"
#include "mainwindow/wMain.h"


// The columns dialog: one group with a text area and a hint. Proceed checks the typed list against
// the grid's column count and, if it names a data column, starts the columns task with the raw
// text.
wColumns::wColumns(QWidget* parent) : SingleTaskDialog(parent, QStringLiteral("Columns"), QStringLiteral("Columns")) {
    grp1 = addGroup({20, 6, 264, 95}, QStringLiteral("Enter Column Numbers to Search"));
    edtFind = addTextArea(grp1, {29, 32, 246, 58});
    StaticText1 = addHint({29, 102, 246, 20}, QStringLiteral("Use a SPACE between Column Numbers"));
    setUp({304, 174}, 134);
}

void wColumns::pbProceed_Action() {
    wMain* w = idleMain();
    if (!w) return;
    const QString text = edtFind->text();
    // A refused list leaves the dialog as it is, flag included, so its opener still closes it.
    if (ColumnList::parse(text, w->lstGrid->ColumnCount()).empty()) {
        mCodebaseStd::sDisplayInformationMessage(QStringLiteral("Please Enter Valid Column Numbers ..."));
        return;
    }
    // The stored column string gets a trailing space appended.
    mCodeBaseGlv::SETpColumnString(text + QLatin1Char(' '));
    // The visible flag is cleared only when a job actually began.
    if (startTask(*w, ActionTable::Dialog::Columns, ActionNames::kColumnsNumber, text))
        mCodeBaseGlv::SETpColumnVisible(false);
}

void wColumns::cancelSteps() { mCodeBaseGlv::SETpColumnVisible(false); }
