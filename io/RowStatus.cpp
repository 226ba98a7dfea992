/*
 * Puts the prefix and the row number into the window's info label.
 */
#include "io/RowStatus.h"

#include "mainwindow/wMain.h"

#include <QLabel>

namespace io {

void RowStatus::show(int row) { w_.lblInfo->setText(prefix_ + QString::number(row)); }

} // namespace io
