#include "io/Register.h"

#include "io/Jobs.h"
#include "mainwindow/ActionTable.h"
#include "mainwindow/JobThread.h"
#include "mainwindow/wMain.h"

namespace io {

namespace {
// The File menu's saves run at once on the main thread, under the same busy state.
void saveHere(wMain& w, void (*writer)(wMain&)) {
    if (w.tryBeginJob()) JobThread::runHere(writer);
}
} // namespace

void registerJobs() {
    ActionTable::addStarter(QStringLiteral("OpenCSV"), [](wMain& w) { sOpenChoice(w, QStringLiteral("CSV")); });
    ActionTable::addStarter(QStringLiteral("OpenTAB"), [](wMain& w) { sOpenChoice(w, QStringLiteral("TAB")); });
    ActionTable::addStarter(QStringLiteral("OpenText"), [](wMain& w) { sOpenChoice(w, QStringLiteral("Text")); });
    ActionTable::addStarter(QStringLiteral("SaveChoice"), [](wMain& w) { sSaveChoice(w, wMain::fSaveFormat(w.pOutput)); });
    ActionTable::addStarter(QStringLiteral("SaveCSV"), [](wMain& w) { saveHere(w, sSaveCSV); });
    ActionTable::addStarter(QStringLiteral("SaveTAB"), [](wMain& w) { saveHere(w, sSaveTAB); });
    ActionTable::addStarter(QStringLiteral("SaveCDL"), [](wMain& w) { saveHere(w, sSaveCustom); });
    ActionTable::addStarter(QStringLiteral("SaveText"), [](wMain& w) { saveHere(w, sSaveText); });
    ActionTable::addStarter(QStringLiteral("SaveXLS"), [](wMain& w) { saveHere(w, sSaveXLS); });
}

} // namespace io
