/*
 * The find dialog: Find and Replace groups, each with a text area. For find tasks other than
 * Replace, the dialog is built shorter, with the Replace group hidden and the buttons moved up.
 * Proceed starts the task chosen by the stored find number; Cancel clears both the flag and the
 * number.
 */
#include "mainwindow/wFind.h"

#include "app/mCodeBaseGlv.h"
#include "mainwindow/ActionNames.h"
#include "mainwindow/wMain.h"

#include <QGroupBox>
#include <QPushButton>

namespace {
constexpr int kWidth = 304;
constexpr int kHeight = 274;
// Without the Replace box the dialog is this high, its buttons 40 above the bottom edge.
constexpr int kReducedHeight = 183;

// Every find task but Replace has no use for the Replace box.
bool withoutReplace(int number) {
    using namespace ActionNames::FindNumber;
    // The four find numbers that take no replacement text.
    return number == kContains || number == kCount || number == kBeginning || number == kOnly;
}
} // namespace

wFind::wFind(QWidget* parent) : SingleTaskDialog(parent, QStringLiteral("Find"), QStringLiteral("Find")) {
    grp1 = addGroup({20, 6, 264, 95}, QStringLiteral("Find"));
    edtFind = addTextArea(grp1, {29, 32, 246, 58});
    grp2 = addGroup({20, 127, 264, 95}, QStringLiteral("Replace"));
    edtReplace = addTextArea(grp2, {29, 153, 246, 58});

    setUp({kWidth, kHeight}, 234);
    // Chosen once, at construction, from the stored find number; because a closed dialog is
    // deleted, each new dialog checks again.
    if (withoutReplace(mCodeBaseGlv::GETpFindNumber())) {
        setFixedSize(kWidth, kReducedHeight);
        // Buttons move to height() - 40, which is 143 in the reduced dialog.
        for (QPushButton* b : {pbCancel, pbProceed}) b->move(b->x(), height() - 40);
        grp2->hide();
    }
}

void wFind::pbProceed_Action() {
    wMain* w = idleMain();
    if (!w) return;
    // The replacement text is passed even when its group is hidden.
    if (startTask(*w, ActionTable::Dialog::Find, mCodeBaseGlv::GETpFindNumber(), edtFind->text(),
                  edtReplace->text()))
        mCodeBaseGlv::SETpFindVisible(false);
}

void wFind::cancelSteps() {
    mCodeBaseGlv::SETpFindVisible(false);
    // Cancel also resets the stored find number to 0.
    mCodeBaseGlv::SETpFindNumber(0);
}
