/*
 * Binds each open and save action name to a starter in the action table: the three opens pass a
 * format label to sOpenChoice, the chosen-format save takes its format from the window's output
 * setting, and the five direct saves run their writer through saveHere.
 */
#include "io/Register.h"

#include "io/Jobs.h"
#include "mainwindow/ActionNames.h"
#include "mainwindow/ActionTable.h"
#include "mainwindow/JobThread.h"
#include "mainwindow/wMain.h"

namespace io {

namespace {
// The File menu's saves run at once on the main thread, under the same busy state.
void saveHere(wMain& w, void (*writer)(wMain&)) {
    // When tryBeginJob refuses, the writer is not run at all.
    if (w.tryBeginJob()) JobThread::runHere(writer);
}
} // namespace

void registerJobs() {
    using namespace ActionNames::Starter;
    const auto add = [](const char* name, auto start) { ActionTable::addStarter(QLatin1String(name), start); };
    add(kOpenCSV, [](wMain& w) { sOpenChoice(w, QStringLiteral("CSV")); });
    add(kOpenTAB, [](wMain& w) { sOpenChoice(w, QStringLiteral("TAB")); });
    add(kOpenText, [](wMain& w) { sOpenChoice(w, QStringLiteral("Text")); });
    add(kSaveChoice, [](wMain& w) { sSaveChoice(w, wMain::fSaveFormat(w.pOutput)); });
    add(kSaveCSV, [](wMain& w) { saveHere(w, sSaveCSV); });
    add(kSaveTAB, [](wMain& w) { saveHere(w, sSaveTAB); });
    add(kSaveCDL, [](wMain& w) { saveHere(w, sSaveCustom); });
    add(kSaveText, [](wMain& w) { saveHere(w, sSaveText); });
    add(kSaveXLS, [](wMain& w) { saveHere(w, sSaveXLS); });
}

} // namespace io
