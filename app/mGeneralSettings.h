#pragma once
// The user settings, as strings ("TRUE"/"FALSE" for flags), kept in the general settings file:
// six lines, each "<tag>value</tag>", in the per-user data folder.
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

// The defaults, then the file's values line by line; with no readable file, writes one with
// the defaults.
void sLoadPrefs();
// Stores the six values, then rewrites the whole file. A file that cannot be written gives a
// warning and answers false; the values stay in effect for the run.
bool sSavePrefs(const QString& updateAtStartup, const QString& useSpeech, const QString& twoColourGrid,
                const QString& customDelim, const QString& padChar, const QString& csvChar);

// Where the file lives: the data folder and the name start-up set.
QString fSettingsFilePath();

} // namespace mGeneralSettings
