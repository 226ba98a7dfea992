#pragma once
// Global variables shared by the windows, dialogs and services, each behind a GET/SET pair.
#include <QString>

namespace mCodeBaseGlv {

#define VX_GLOBAL(Type, name)   \
    Type GET##name();           \
    void SET##name(Type value);

VX_GLOBAL(QString, pGeneralSettingsFileName)
VX_GLOBAL(QString, pPlatform)
VX_GLOBAL(QString, pScreenSettingsFileName)
VX_GLOBAL(int, pMainScreenWidth)
VX_GLOBAL(int, pMainScreenHeight)
VX_GLOBAL(QString, pSpeechText)
VX_GLOBAL(bool, pFindVisible)
VX_GLOBAL(int, pFindNumber)
VX_GLOBAL(bool, pInsertVisible)
VX_GLOBAL(int, pInsertNumber)
VX_GLOBAL(bool, pColumnVisible)
VX_GLOBAL(QString, pColumnString)
VX_GLOBAL(QString, pLocalisedSettingsFileName)
VX_GLOBAL(int, pWinHeight)
VX_GLOBAL(int, pWinLeft)
VX_GLOBAL(int, pWinTop)
VX_GLOBAL(int, pWinTransp)
VX_GLOBAL(int, pWinWidth)

#undef VX_GLOBAL

// Back to the initial values (tests).
void resetAll();

} // namespace mCodeBaseGlv
