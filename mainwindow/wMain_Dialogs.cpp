#include "mainwindow/wMain.h"

#include "app/mCodeBaseGlv.h"
#include "mainwindow/wColumns.h"
#include "mainwindow/wFind.h"
#include "mainwindow/wInsert.h"

#include <QGroupBox>
#include <QRadioButton>

namespace {

// The openers keep track of the dialogs by these flags, not by asking the windows.
struct Flag {
    bool (*get)();
    void (*set)(bool);
};
const Flag kFindShown{mCodeBaseGlv::GETpFindVisible, mCodeBaseGlv::SETpFindVisible};
const Flag kInsertShown{mCodeBaseGlv::GETpInsertVisible, mCodeBaseGlv::SETpInsertVisible};
const Flag kColumnsShown{mCodeBaseGlv::GETpColumnVisible, mCodeBaseGlv::SETpColumnVisible};

template <class D>
void closeIfOpen() {
    if (D* d = D::Existing()) d->close();
}

// Closes the dialog its flag marks as shown and clears the flag; true when it did.
template <class D>
bool closeIfShown(const Flag& flag) {
    if (!flag.get()) return false;
    closeIfOpen<D>();
    flag.set(false);
    return true;
}

// A shown dialog is closed (nullptr); otherwise the flag is set and the dialog returned for showing.
template <class D>
D* toggle(const Flag& flag) {
    if (closeIfShown<D>(flag)) return nullptr;
    flag.set(true);
    return &D::Instance();
}

} // namespace

void wMain::sOpenFindWindow() {
    closeIfShown<wInsert>(kInsertShown);
    closeIfShown<wColumns>(kColumnsShown);
    if (wFind* d = toggle<wFind>(kFindShown)) d->showOverMain();
}

void wMain::sOpenInsertWindow(const QString& prompt) {
    // Insert and pad work on the chosen column only, whether the dialog opens or closes.
    pAllColumns = false;
    rb1[0]->setChecked(false);
    rb1[1]->setChecked(true);
    closeIfShown<wFind>(kFindShown);
    closeIfShown<wColumns>(kColumnsShown);
    if (wInsert* d = toggle<wInsert>(kInsertShown)) {
        d->grp1->setTitle(prompt.isEmpty() ? QStringLiteral("Text") : prompt);
        d->showOverMain();
    }
}

void wMain::sOpenInsertWindowForRemove() {
    closeIfShown<wFind>(kFindShown);
    if (wInsert* d = toggle<wInsert>(kInsertShown)) d->showOverMain();
}

void wMain::sOpenColumnWindow() {
    closeIfShown<wInsert>(kInsertShown);
    closeIfShown<wFind>(kFindShown);
    if (wColumns* d = toggle<wColumns>(kColumnsShown)) d->showOverMain();
}

void wMain::closeTaskDialogs() {
    closeIfOpen<wFind>();
    closeIfOpen<wInsert>();
    closeIfOpen<wColumns>();
}
