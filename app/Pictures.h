#pragma once
// The program's pictures, each with its mask applied as the alpha channel; a null pixmap when missing.
#include <QPixmap>
#include <QString>

namespace Pictures {

QPixmap lib_logo();
QPixmap help();
QPixmap Vellumax1();
QPixmap printer();
QPixmap openfile();
QPixmap speaker();
QPixmap prefs();
QPixmap zoom_in();
QPixmap support();
QPixmap folder();
QPixmap savefile();
QPixmap item1();

} // namespace Pictures
