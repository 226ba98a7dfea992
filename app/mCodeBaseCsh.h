#pragma once
// Window-position cache: each window's size, place and transparency by window name.
#include <QString>

#include <optional>
#include <vector>

namespace mCodeBaseCsh {

struct WindowRecord {
    QString name;
    int height = 0, width = 0, left = 0, top = 0, transp = 0;
};

void SQL_s_Cache_FetchWindowPosition(const QString& name);
void SQL_s_Cache_UpdateWindowPosition(const QString& name, int height, int width, int left, int top,
                                      int transparency);
void SQL_s_Cache_DeleteWindowRecord(const QString& name);
// Every row that has a name; nullopt when the cache cannot be read.
std::optional<std::vector<WindowRecord>> SQL_f_Cache_FetchAllWindowSettings();

} // namespace mCodeBaseCsh
