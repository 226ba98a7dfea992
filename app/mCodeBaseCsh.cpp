#include "app/mCodeBaseCsh.h"

#include "app/Vellumax.h"
#include "app/mCodeBaseGlv.h"
#include "app/mCodebaseStd.h"
#include "app/mProgramInfo.h"
#include "platform/OwnFiles.h"
#include "platform/Seams.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace mCodeBaseCsh {

namespace {

const QString kCreateTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS csh_win_main (win_name TEXT, win_height INTEGER, win_width INTEGER, "
    "win_left INTEGER, win_top INTEGER, win_transp INTEGER)");

// The names SQLite gives the files it keeps beside a database.
const QStringList kJournals = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

// SQLite's code for a database file it cannot open.
constexpr int kCannotOpen = 14;

// SQLite's answer when a file is not one of its databases.
bool isNotADatabase(const QSqlError& error) { return error.nativeErrorCode() == QLatin1String("26"); }

// One connection for one operation, under a name no other connection uses, removed when it goes.
// The table is made before the transaction begins, so this connection holds no lock while
// another one commits (the listing deletes the empty-named rows on a second connection).
class CacheConnection {
public:
    CacheConnection() : name_(QStringLiteral("vx_cache_%1").arg(++counter_)) {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        // SQLite follows links itself: it is given a path through none, once no link of another
        // user's leads to the file or to its journals.
        QString refused;
        const auto path = platform::ownFileToOpen(fCacheFilePath(), kJournals, refused);
        if (!path) {
            error_ = QSqlError(QStringLiteral("Error opening database"), refused, QSqlError::ConnectionError,
                               QString::number(kCannotOpen));
            return;
        }
        path_ = *path;
        db_.setDatabaseName(path_);
        if (!openWithTable() && isNotADatabase(error_) && sSetAsideDamagedFile()) {
            error_ = QSqlError();
            if (!openWithTable()) return;
        } else if (error_.isValid()) {
            return;
        }
        if (!db_.transaction()) {
            error_ = db_.lastError();
            return;
        }
        inTransaction_ = true;
    }

    ~CacheConnection() {
        rollback();
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }

    CacheConnection(const CacheConnection&) = delete;
    CacheConnection& operator=(const CacheConnection&) = delete;

    bool isOpen() const { return inTransaction_; }
    const QSqlError& error() const { return error_; }
    QSqlDatabase& db() { return db_; }

    // Runs one statement with its values bound in order; keeps the error when it fails.
    bool run(QSqlQuery& query, const QString& text, const QVariantList& values = {}) {
        query.setForwardOnly(true);
        bool ok = query.prepare(text);
        if (ok) {
            for (const QVariant& v : values) query.addBindValue(v);
            ok = query.exec();
        }
        if (!ok) error_ = query.lastError();
        return ok;
    }

    bool commit() {
        if (!db_.commit()) {
            error_ = db_.lastError();
            return false;
        }
        inTransaction_ = false;
        return true;
    }

    void rollback() {
        if (inTransaction_) db_.rollback();
        inTransaction_ = false;
    }

private:
    bool openWithTable() {
        if (!db_.open()) {
            error_ = db_.lastError();
            return false;
        }
        QSqlQuery create(db_);
        if (!create.exec(kCreateTable)) {
            error_ = create.lastError();
            return false;
        }
        return true;
    }

    // The file holds only window places: rather than warn on every open for ever, it is moved
    // aside and a new one is made, with one warning naming both.
    bool sSetAsideDamagedFile() {
        db_.close();
        // Beside the file itself, where the user's own link may have put it.
        const QString path = fCacheFilePath();
        const QString aside = path_ + QStringLiteral(".corrupt");
        QFile::remove(aside);
        if (!QFile::rename(path_, aside)) return false;
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Warning:  The Local Cache Could Not be Read and has been Set Aside ...") +
            platform::EndOfLine() + aside + platform::EndOfLine() + QStringLiteral("A New Local Cache is Made: ") +
            path);
        return true;
    }

    static inline quint64 counter_ = 0;
    QString name_;
    QString path_;   // the file opened: the cache's path through no link
    QSqlDatabase db_;
    QSqlError error_;
    bool inTransaction_ = false;
};

void warnCouldNotConnect(int number, const QSqlError& error) {
    const QString eol = platform::EndOfLine();
    const QString message = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    mCodebaseStd::sDisplayWarningMessage(
        QStringLiteral("Warning:  Could Not Connect to Local Cache (%1) ...").arg(number) + eol + "Code: " +
        QString::number(error.nativeErrorCode().toInt()) + eol + "Message: " + message.toUpper());
}

// Opens the cache, lets `change` run its statements and commits; a failure anywhere rolls back
// and warns with the operation's number.
void sChange(int warningNumber, const std::function<bool(CacheConnection&)>& change) {
    CacheConnection cache;
    if (!cache.isOpen()) {
        warnCouldNotConnect(warningNumber, cache.error());
        return;
    }
    if (change(cache) && cache.commit()) return;
    cache.rollback();
    warnCouldNotConnect(warningNumber, cache.error());
}

} // namespace

QString fCacheFilePath() { return QDir(platform::dataFolder()).filePath(mProgramInfo::GETpLocalCacheFileName()); }

Statement fDeleteStatement(const QString& name) {
    if (name.compare(QLatin1String("Blank"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("DELETE FROM csh_win_main WHERE win_name='' "), {}};
    return {QStringLiteral("DELETE FROM csh_win_main WHERE win_name = ?"), {name}};
}

bool SQL_f_Cache_FetchWindowPosition(const QString& name) {
    CacheConnection cache;
    if (!cache.isOpen()) {
        warnCouldNotConnect(4, cache.error());
        return false;
    }
    QSqlQuery query(cache.db());
    if (!cache.run(query,
                   QStringLiteral("SELECT win_height, win_width, win_left, win_top, win_transp FROM csh_win_main "
                                  "WHERE win_name = ?"),
                   {name})) {
        warnCouldNotConnect(4, cache.error());
        return false;
    }
    using namespace mCodeBaseGlv;
    const bool found = query.next();
    if (found) {
        SETpWinHeight(query.value(0).toInt());
        SETpWinWidth(query.value(1).toInt());
        SETpWinLeft(query.value(2).toInt());
        SETpWinTop(query.value(3).toInt());
        SETpWinTransp(query.value(4).toInt());
    } else if (GETpWinTransp() == 0) {
        SETpWinTransp(100);
    }
    if (GETpWinLeft() == 0) SETpWinLeft(100);
    if (GETpWinTop() == 0) SETpWinTop(140);
    return found;
}

void SQL_s_Cache_FetchWindowPosition(const QString& name) { SQL_f_Cache_FetchWindowPosition(name); }

void SQL_s_Cache_UpdateWindowPosition(const QString& name, int height, int width, int left, int top,
                                      int transparency) {
    sChange(6, [&](CacheConnection& cache) {
        QSqlQuery existing(cache.db());
        if (!cache.run(existing, QStringLiteral("SELECT rowid, win_transp FROM csh_win_main WHERE win_name = ?"),
                       {name}))
            return false;
        if (!existing.next()) {
            QSqlQuery insert(cache.db());
            return cache.run(insert,
                             QStringLiteral("INSERT INTO csh_win_main (win_name, win_height, win_width, win_left, "
                                            "win_top, win_transp) VALUES (?, ?, ?, ?, ?, ?)"),
                             {name, height, width, left, top, transparency});
        }
        // A row the viewer reset stays at zeros for the rest of the run.
        if (AppOrThrow().pDontWriteWinPosZero && existing.value(1).toInt() == 0) return true;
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
    sChange(5, [&](CacheConnection& cache) {
        QSqlQuery query(cache.db());
        const Statement statement = fDeleteStatement(name);
        return cache.run(query, statement.text, statement.values);
    });
}

std::optional<std::vector<WindowRecord>> SQL_f_Cache_FetchAllWindowSettings() {
    CacheConnection cache;
    if (!cache.isOpen()) return std::nullopt;
    // The preferences window's row (empty name) never reaches the viewer.
    SQL_s_Cache_DeleteWindowRecord(QStringLiteral("Blank"));
    QSqlQuery query(cache.db());
    if (!cache.run(query, QStringLiteral("SELECT win_name,win_height,win_width,win_left,win_top,win_transp "
                                         "FROM csh_win_main ORDER BY win_name"))) {
        warnCouldNotConnect(7, cache.error());
        return std::nullopt;
    }
    // An empty table is no fault: the list is simply empty.
    std::vector<WindowRecord> rows;
    while (query.next())
        rows.push_back({query.value(0).toString(), query.value(1).toInt(), query.value(2).toInt(),
                        query.value(3).toInt(), query.value(4).toInt(), query.value(5).toInt()});
    return rows;
}

} // namespace mCodeBaseCsh
