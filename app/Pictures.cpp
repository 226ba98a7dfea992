#include "app/Pictures.h"

namespace Pictures {

QPixmap lib_logo() { return {}; }
QPixmap help() { return {}; }
QPixmap Vellumax1() { return {}; }
QPixmap printer() { return {}; }
QPixmap openfile() { return {}; }
QPixmap speaker() { return {}; }
QPixmap prefs() { return {}; }
QPixmap zoom_in() { return {}; }
QPixmap support() { return {}; }
QPixmap folder() { return {}; }
QPixmap savefile() { return {}; }
QPixmap item1() { return {}; }

} // namespace Pictures
