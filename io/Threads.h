#pragma once
// The thread classes of the imports and exports: each runs one job of the main window.
#include "mainwindow/JobThread.h"

#include <QString>

#include <span>

#define VX_IO_THREAD(name) \
    class name : public JobThread { \
    public: \
        name(); \
    };
VX_IO_THREAD(tOpenCSV)
VX_IO_THREAD(tOpenTAB)
VX_IO_THREAD(tOpenText)
VX_IO_THREAD(tSaveCSV)
VX_IO_THREAD(tSaveTAB)
VX_IO_THREAD(tSaveCustom)
VX_IO_THREAD(tSaveText)
VX_IO_THREAD(tSaveXLS)
#undef VX_IO_THREAD

namespace io {

// A new thread of class T at priority 20, handed to the scheduler.
template <class T>
void startThread() {
    auto* t = new T;
    t->Priority = 20;
    t->Run();
}

struct NamedThread {
    const char* name;
    void (*start)();
};

// Takes the busy state and starts the thread named `format`; a running job, or a name not in the
// list, starts nothing.
void startNamed(wMain& w, const QString& format, std::span<const NamedThread> threads);

} // namespace io
