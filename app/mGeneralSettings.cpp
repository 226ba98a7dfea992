#include "app/mGeneralSettings.h"

namespace mGeneralSettings {

namespace {
struct Settings {
    QString pUpdateAtStartup = "TRUE", pUseSpeech = "TRUE", p2ColourGrid = "TRUE";
    QString pCustomDelim = "~", pPadChar = "*", pCSVChar = ",";
};
Settings& s() {
    static Settings settings;
    return settings;
}
} // namespace

QString GETpUpdateAtStartup() { return s().pUpdateAtStartup; }
QString GETpUseSpeech() { return s().pUseSpeech; }
QString GETp2ColourGrid() { return s().p2ColourGrid; }
QString GETpCustomDelim() { return s().pCustomDelim; }
QString GETpPadChar() { return s().pPadChar; }
QString GETpCSVChar() { return s().pCSVChar; }
void SETpUpdateAtStartup(const QString& v) { s().pUpdateAtStartup = v; }
void SETpUseSpeech(const QString& v) { s().pUseSpeech = v; }
void SETp2ColourGrid(const QString& v) { s().p2ColourGrid = v; }
void SETpCustomDelim(const QString& v) { s().pCustomDelim = v; }
void SETpPadChar(const QString& v) { s().pPadChar = v; }
void SETpCSVChar(const QString& v) { s().pCSVChar = v; }

void sLoadPrefs() {}
void sSavePrefs() {}

} // namespace mGeneralSettings
