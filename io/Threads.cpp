/*
 * Ties each import and export thread class to its job in io, and starts one thread from a list by
 * its name.
 */
#include "io/Threads.h"

#include "io/Jobs.h"
#include "mainwindow/wMain.h"

tOpenCSV::tOpenCSV() : JobThread(io::sOpenCSV) {}
tOpenTAB::tOpenTAB() : JobThread(io::sOpenTAB) {}
tOpenText::tOpenText() : JobThread(io::sOpenText) {}
tSaveCSV::tSaveCSV() : JobThread(io::sSaveCSV) {}
tSaveTAB::tSaveTAB() : JobThread(io::sSaveTAB) {}
tSaveCustom::tSaveCustom() : JobThread(io::sSaveCustom) {}
tSaveText::tSaveText() : JobThread(io::sSaveText) {}
tSaveXLS::tSaveXLS() : JobThread(io::sSaveXLS) {}

namespace io {

void startNamed(wMain& w, const QString& format, std::span<const NamedThread> threads) {
    for (const NamedThread& t : threads)
        if (format == QLatin1String(t.name) && w.tryBeginJob()) t.start();
}

} // namespace io
