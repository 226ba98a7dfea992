#pragma once
// Global variables shared by the windows, dialogs and services, each behind a GET/SET pair.
#include <QString>

// The globals, listed once: X(type, name) for each.
#define VX_CODEBASE_GLOBALS(X)              \
    X(QString, pGeneralSettingsFileName)    \
    X(QString, pPlatform)                   \
    X(QString, pScreenSettingsFileName)     \
    X(int, pMainScreenWidth)                \
    X(int, pMainScreenHeight)               \
    X(QString, pSpeechText)                 \
    X(bool, pFindVisible)                   \
    X(int, pFindNumber)                     \
    X(bool, pInsertVisible)                 \
    X(int, pInsertNumber)                   \
    X(bool, pColumnVisible)                 \
    X(QString, pColumnString)               \
    X(QString, pLocalisedSettingsFileName)  \
    X(int, pWinHeight)                      \
    X(int, pWinLeft)                        \
    X(int, pWinTop)                         \
    X(int, pWinTransp)                      \
    X(int, pWinWidth)

namespace mCodeBaseGlv {

#define VX_GLOBAL(Type, name)   \
    Type GET##name();           \
    void SET##name(Type value);
VX_CODEBASE_GLOBALS(VX_GLOBAL)
#undef VX_GLOBAL

// Back to the initial values (tests).
void resetAll();

} // namespace mCodeBaseGlv
