/*
 * Reads and writes the window-position table csh_win_main of the local cache. Each operation hands
 * one Read or Write unit of work, as a lambda, to sRun. A failed unit shows a numbered warning: 4
 * for fetching one window, 5 for deleting, 6 for updating and 7 for the listing. The single-row
 * fetch copies the row into the mCodeBaseGlv window globals and then fills defaults for left, top
 * and transparency. The listing deletes the empty-name row in its own write before it reads. Each
 * read lambda clears its output as its first step, so a repeated run of the same lambda starts
 * from nothing.
 */
#include "app/mCodeBaseCsh.h"

#include "app/CacheConnection.h"
#include "app/Vellumax.h"
#include "app/mCodeBaseGlv.h"
#include "app/mCodebaseStd.h"
#include "app/mProgramInfo.h"
#include "platform/files/OwnFiles.h"
#include "platform/Seams.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <optional>

namespace mCodeBaseCsh {

namespace {

// The message shows the native code as an integer, where a code that is not numeric reads as 0
// through toInt. The text comes from the database, or from the driver when the database text is
// empty, and is upper-cased.
void warnCouldNotConnect(int number, const QSqlError& error) {
    const QString eol = platform::EndOfLine();
    const QString message = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    mCodebaseStd::sDisplayWarningMessage(
        QStringLiteral("Warning:  Could Not Connect to Local Cache (%1) ...").arg(number) + eol + "Code: " +
        QString::number(error.nativeErrorCode().toInt()) + eol + "Message: " + message.toUpper());
}

// Runs `work` on the cache; a failure anywhere warns with the operation's number.
bool sRun(int warningNumber, CacheAccess access, const std::function<bool(CacheConnection&)>& work) {
    // runOnCache answers an empty optional when the work succeeded and the error otherwise, so the
    // result is true exactly when no error came back.
    const auto failed = runOnCache(access, work);
    if (failed) warnCouldNotConnect(warningNumber, *failed);
    return !failed;
}

} // namespace

QString fCacheFilePath() { return QDir(platform::dataFolder()).filePath(mProgramInfo::GETpLocalCacheFileName()); }

// Example: "blank" or "BLANK" gives the statement with no values, which matches the empty name.
// Any other name, including "" itself, is bound to the placeholder.
Statement fDeleteStatement(const QString& name) {
    if (name.compare(QLatin1String("Blank"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("DELETE FROM csh_win_main WHERE win_name='' "), {}};
    return {QStringLiteral("DELETE FROM csh_win_main WHERE win_name = ?"), {name}};
}

bool SQL_f_Cache_FetchWindowPosition(const QString& name) {
    std::optional<WindowRecord> row;
    const bool read = sRun(4, CacheAccess::Read, [&](CacheConnection& cache) {
        row.reset();
        // A cache without the table counts as a successful read with no row, so no warning is
        // shown and the defaults below apply.
        if (!cache.hasTable()) return true;
        QSqlQuery query(cache.db());
        if (!cache.run(query,
                       QStringLiteral("SELECT win_height, win_width, win_left, win_top, win_transp FROM csh_win_main "
                                      "WHERE win_name = ?"),
                       {name}))
            return false;
        // Only the first matching row is taken. readToTheEnd then drains the rest, and its answer
        // decides whether the read succeeded.
        if (query.next())
            row = WindowRecord{name, query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt(),
                               query.value(3).toInt(), query.value(4).toInt()};
        return cache.readToTheEnd(query);
    });
    // A failed read returns before any global changes, defaults included.
    if (!read) return false;
    using namespace mCodeBaseGlv;
    if (row) {
        SETpWinHeight(row->height);
        SETpWinWidth(row->width);
        SETpWinLeft(row->left);
        SETpWinTop(row->top);
        SETpWinTransp(row->transp);
    } else if (GETpWinTransp() == 0) {
        SETpWinTransp(100);
    }
    // These run after a found row too. A row (300, 400, 0, 0, 80) ends with left 100, top 140 and
    // transparency 80.
    if (GETpWinLeft() == 0) SETpWinLeft(100);
    if (GETpWinTop() == 0) SETpWinTop(140);
    return row.has_value();
}

void SQL_s_Cache_FetchWindowPosition(const QString& name) { SQL_f_Cache_FetchWindowPosition(name); }

void SQL_s_Cache_UpdateWindowPosition(const QString& name, int height, int width, int left, int top,
                                      int transparency) {
    sRun(6, CacheAccess::Write, [&](CacheConnection& cache) {
        QSqlQuery existing(cache.db());
        if (!cache.run(existing, QStringLiteral("SELECT rowid, win_transp FROM csh_win_main WHERE win_name = ?"),
                       {name}))
            return false;
        // With no row of that name, the select is drained before the insert runs on the same
        // connection.
        if (!existing.next()) {
            if (!cache.readToTheEnd(existing)) return false;
            QSqlQuery insert(cache.db());
            return cache.run(insert,
                             QStringLiteral("INSERT INTO csh_win_main (win_name, win_height, win_width, win_left, "
                                            "win_top, win_transp) VALUES (?, ?, ?, ?, ?, ?)"),
                             {name, height, width, left, top, transparency});
        }
        // A row the viewer reset stays at zeros for the rest of the run.
        if (AppOrThrow().pDontWriteWinPosZero && existing.value(1).toInt() == 0) return true;
        // The rowid is taken before finish() ends the select, so the update touches only the first
        // row found for that name, even when the name appears more than once.
        const QVariant rowid = existing.value(0);
        existing.finish();
        QSqlQuery update(cache.db());
        return cache.run(update,
                         QStringLiteral("UPDATE csh_win_main SET win_height = ?, win_width = ?, win_left = ?, "
                                        "win_top = ?, win_transp = ? WHERE rowid = ?"),
                         {height, width, left, top, transparency, rowid});
    });
}

void SQL_s_Cache_DeleteWindowRecord(const QString& name) {
    sRun(5, CacheAccess::Write, [&](CacheConnection& cache) {
        QSqlQuery query(cache.db());
        // The select, delete and update all run inside one write unit, so a failure at any of
        // their steps gives warning 6 or 5 with that step's error.
        const Statement statement = fDeleteStatement(name);
        return cache.run(query, statement.text, statement.values);
    });
}

// The probe connection only decides the silent nullopt. After it, the delete and the read each go
// through sRun and can still warn, with 5 or 7.
std::optional<std::vector<WindowRecord>> SQL_f_Cache_FetchAllWindowSettings() {
    // A cache that cannot be reached leaves the viewer's list empty without a word.
    if (!CacheConnection().isOpen()) return std::nullopt;
    // The preferences window's row (empty name) never reaches the viewer. It goes first, in a
    // transaction of its own: the listing's read would keep it waiting.
    SQL_s_Cache_DeleteWindowRecord(QStringLiteral("Blank"));
    std::vector<WindowRecord> rows;
    const bool read = sRun(7, CacheAccess::Read, [&](CacheConnection& cache) {
        rows.clear();
        // A missing table gives an empty list, not nullopt.
        if (!cache.hasTable()) return true;
        QSqlQuery query(cache.db());
        if (!cache.run(query, QStringLiteral("SELECT win_name,win_height,win_width,win_left,win_top,win_transp "
                                             "FROM csh_win_main ORDER BY win_name")))
            return false;
        while (query.next())
            rows.push_back({query.value(0).toString(), query.value(1).toInt(), query.value(2).toInt(),
                            query.value(3).toInt(), query.value(4).toInt(), query.value(5).toInt()});
        return cache.readToTheEnd(query);
    });
    // An empty table is no fault: the list is simply empty.
    if (!read) return std::nullopt;
    return rows;
}

} // namespace mCodeBaseCsh
