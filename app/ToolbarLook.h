#pragma once
// The look the program's toolbars share: fixed in place, 32-pixel pictures with captions below.
class QString;
class QToolBar;

void sSetToolbarLook(QToolBar& bar, const QString& name);
