#pragma once
// The window-position cache file read directly, past the module, for tests to inspect.
#include "app/mCodeBaseCsh.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <ostream>
#include <vector>

namespace mCodeBaseCsh {
inline void PrintTo(const WindowRecord& r, std::ostream* os) {
    *os << "[" << r.name.toStdString() << "] " << r.height << "," << r.width << "," << r.left << "," << r.top
        << "," << r.transp;
}
} // namespace mCodeBaseCsh

// Every row of the file, empty names included, ordered by `orderBy` ("rowid", "win_name");
// none when the file cannot be read.
inline std::vector<mCodeBaseCsh::WindowRecord> cacheFileRows(const QString& path, const QString& orderBy) {
    std::vector<mCodeBaseCsh::WindowRecord> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cache_file_rows"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec("SELECT win_name, win_height, win_width, win_left, win_top, win_transp FROM csh_win_main "
                   "ORDER BY " + orderBy);
            while (q.next())
                rows.push_back({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                                q.value(4).toInt(), q.value(5).toInt()});
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cache_file_rows"));
    return rows;
}
