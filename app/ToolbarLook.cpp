/*
 * Gives a toolbar the shared look: the given object name, fixed in place, 32-pixel icons with
 * captions below, and the small system font.
 */
#include "app/ToolbarLook.h"

#include "app/ViewFonts.h"

#include <QToolBar>

void sSetToolbarLook(QToolBar& bar, const QString& name) {
    bar.setObjectName(name);
    bar.setMovable(false);
    bar.setFloatable(false);
    bar.setIconSize({32, 32});
    bar.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar.setFont(ViewFonts::smallSystem());
}
