#pragma once
// The user settings, as strings ("TRUE"/"FALSE" for flags), kept in the general settings file.
#include <QString>

namespace mGeneralSettings {

QString GETpUpdateAtStartup();
QString GETpUseSpeech();
QString GETp2ColourGrid();
QString GETpCustomDelim();
QString GETpPadChar();
QString GETpCSVChar();
void SETpUpdateAtStartup(const QString& v);
void SETpUseSpeech(const QString& v);
void SETp2ColourGrid(const QString& v);
void SETpCustomDelim(const QString& v);
void SETpPadChar(const QString& v);
void SETpCSVChar(const QString& v);

void sLoadPrefs();
void sSavePrefs();

} // namespace mGeneralSettings
