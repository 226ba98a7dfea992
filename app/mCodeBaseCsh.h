#pragma once
// Window-position cache: each window's size, place and transparency by window name, in a small
// SQLite file in the data folder. Every operation opens its own connection and lets it go.
#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

namespace mCodeBaseCsh {

struct WindowRecord {
    QString name;
    int height = 0, width = 0, left = 0, top = 0, transp = 0;
    bool operator==(const WindowRecord&) const = default;
};

// Fills pWinHeight, pWinWidth, pWinLeft, pWinTop and pWinTransp of mCodeBaseGlv. Without a row
// height and width keep what the previous fetch left; a left or top of 0 becomes 100 or 140.
void SQL_s_Cache_FetchWindowPosition(const QString& name);
// The same, answering whether the cache held a row for the name.
bool SQL_f_Cache_FetchWindowPosition(const QString& name);
// Inserts the row, or updates the first row of that name unless the viewer's reset left it at
// transparency 0 and the application's pDontWriteWinPosZero is set.
void SQL_s_Cache_UpdateWindowPosition(const QString& name, int height, int width, int left, int top,
                                      int transparency);
// "Blank" (any case) stands for the empty name.
void SQL_s_Cache_DeleteWindowRecord(const QString& name);
// Every row that has a name, ordered by name; nullopt when the cache cannot be read.
std::optional<std::vector<WindowRecord>> SQL_f_Cache_FetchAllWindowSettings();

struct Statement {
    QString text;
    QVariantList values;  // bound to the text's placeholders in order
};
// The delete statement run for a name.
Statement fDeleteStatement(const QString& name);

// Where the cache file lies: the data folder and the name start-up set.
QString fCacheFilePath();

} // namespace mCodeBaseCsh
