#pragma once
// The status line while rows are read or written: the prefix and the row number, at most every
// ~50 ms; the clock is looked at only every 256 rows.
#include "mainwindow/JobThread.h"

#include <QString>

class wMain;

namespace io {

class RowStatus {
public:
    RowStatus(wMain& w, QString prefix) : w_(w), throttle_(w), prefix_(std::move(prefix)) {}
    void operator()(int row) {
        if ((calls_++ & 0xFF) == 0 && throttle_.due()) show(row);
    }

private:
    void show(int row);

    wMain& w_;
    StatusThrottle throttle_;
    QString prefix_;
    unsigned calls_ = 0;
};

} // namespace io
