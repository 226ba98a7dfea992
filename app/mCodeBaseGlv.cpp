#include "app/mCodeBaseGlv.h"

namespace mCodeBaseGlv {

namespace {
struct Globals {
    QString pGeneralSettingsFileName;
    QString pPlatform;
    QString pScreenSettingsFileName;
    int pMainScreenWidth = 0;
    int pMainScreenHeight = 0;
    QString pSpeechText;
    bool pFindVisible = false;
    int pFindNumber = 0;
    bool pInsertVisible = false;
    int pInsertNumber = 0;
    bool pColumnVisible = false;
    QString pColumnString;
    QString pLocalisedSettingsFileName;
    int pWinHeight = 0;
    int pWinLeft = 0;
    int pWinTop = 0;
    int pWinTransp = 0;
    int pWinWidth = 0;
};
Globals& g() {
    static Globals globals;
    return globals;
}
} // namespace

#define VX_GLOBAL(Type, name)                       \
    Type GET##name() { return g().name; }           \
    void SET##name(Type value) { g().name = value; }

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

void resetAll() { g() = Globals{}; }

} // namespace mCodeBaseGlv
