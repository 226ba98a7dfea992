#include "app/CacheConnection.h"

#include "app/mCodeBaseCsh.h"
#include "app/mCodebaseStd.h"
#include "platform/OwnFiles.h"
#include "platform/Seams.h"

#include <QSqlQuery>

#include <algorithm>
#include <set>
#include <vector>

namespace mCodeBaseCsh {

namespace {

const QString kTable = QStringLiteral("csh_win_main");

// The columns a window's place is stored in.
const QStringList kColumns = {QStringLiteral("win_name"), QStringLiteral("win_height"), QStringLiteral("win_width"),
                              QStringLiteral("win_left"), QStringLiteral("win_top"),    QStringLiteral("win_transp")};

const QString kCreateTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS csh_win_main (win_name TEXT, win_height INTEGER, win_width INTEGER, "
    "win_left INTEGER, win_top INTEGER, win_transp INTEGER)");

// The names SQLite gives the files it keeps beside a database.
const QStringList kJournals = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

// SQLite's codes: a file it cannot open, a malformed one, one that is not a database.
constexpr int kCannotOpen = 14;
constexpr int kCorrupt = 11;
constexpr int kNotADatabase = 26;

// A file found damaged may be set aside and the work run again; another copy may set aside or make
// the file meanwhile, so this happens a few times at most.
constexpr int kTurns = 3;

QSqlError unfitTable() {
    return QSqlError(QStringLiteral("Unfit cache table"), QStringLiteral("malformed database schema (%1)").arg(kTable),
                     QSqlError::StatementError, QString::number(kCorrupt));
}

// A column of PRAGMA table_info that a row leaving it out would break: NOT NULL without a default
// (or with NULL as its default).
bool needsAValue(const QSqlQuery& column) {
    const QVariant fallback = column.value(4);
    return column.value(3).toInt() != 0 &&
           (fallback.isNull() || fallback.toString().compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0);
}

void warnSetAside(const QString& aside) {
    const QString eol = platform::EndOfLine();
    mCodebaseStd::sDisplayWarningMessage(
        QStringLiteral("Warning:  The Local Cache Could Not be Read and has been Set Aside ...") + eol + aside + eol +
        QStringLiteral("A New Local Cache is Made: ") + fCacheFilePath());
}

} // namespace

CacheConnection::CacheConnection() : name_(QStringLiteral("vx_cache_%1").arg(++counter_)) {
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
    seen_ = platform::fileAtName(path_, platform::ownFileRule(false));
    db_.setDatabaseName(path_);
    open_ = db_.open();
    if (!open_) error_ = db_.lastError();
}

CacheConnection::~CacheConnection() {
    rollback();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

bool CacheConnection::begin(CacheAccess access) {
    // A deferred transaction that reads and then writes cannot wait for another writer (the two
    // would wait on each other), so SQLite refuses it at once: a write takes its lock first.
    if (!execute(access == CacheAccess::Write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")))
        return false;
    inTransaction_ = true;
    if (!checkSchema()) return false;
    if (hasTable_ || access == CacheAccess::Read) return true;
    hasTable_ = execute(kCreateTable);
    return hasTable_;
}

// Only the schema is read here, which runs no view or trigger: the table must be a plain one, with
// no view of its name and no trigger on it, holding the six columns and taking a row of just them.
bool CacheConnection::checkSchema() {
    QSqlQuery entries(db_);
    if (!run(entries,
             QStringLiteral("SELECT type FROM sqlite_master WHERE (type IN ('table', 'view') AND name = ? COLLATE "
                            "NOCASE) OR (type = 'trigger' AND tbl_name = ? COLLATE NOCASE)"),
             {kTable, kTable}))
        return false;
    std::set<QString> kinds;
    while (entries.next()) kinds.insert(entries.value(0).toString());
    if (!readToTheEnd(entries)) return false;
    hasTable_ = kinds.count(QStringLiteral("table")) != 0;
    if (kinds.count(QStringLiteral("view")) != 0 || kinds.count(QStringLiteral("trigger")) != 0) {
        error_ = unfitTable();
        return false;
    }
    if (!hasTable_) return true;

    // Neither a virtual table nor one without row numbers.
    QSqlQuery kind(db_);
    if (!run(kind, QStringLiteral("PRAGMA main.table_list(csh_win_main)"))) return false;
    if (!kind.next() || kind.value(2).toString() != QLatin1String("table") || kind.value(4).toInt() != 0) {
        error_ = unfitTable();
        return false;
    }

    QSqlQuery columns(db_);
    if (!run(columns, QStringLiteral("PRAGMA main.table_info(csh_win_main)"))) return false;
    struct Further {
        bool needsAValue, integerKey;
    };
    std::set<QString> present;
    std::vector<Further> further;
    int keys = 0;
    while (columns.next()) {
        const QString name = columns.value(1).toString().toLower();
        const bool key = columns.value(5).toInt() != 0;
        keys += key ? 1 : 0;
        if (kColumns.contains(name))
            present.insert(name);
        else
            further.push_back({needsAValue(columns),
                               key && columns.value(2).toString().compare(QLatin1String("INTEGER"),
                                                                          Qt::CaseInsensitive) == 0});
    }
    if (!readToTheEnd(columns)) return false;
    // A lone INTEGER PRIMARY KEY is the row's own number: it fills itself.
    const bool takesTheRow =
        std::all_of(further.begin(), further.end(), [&](const Further& f) { return !f.needsAValue || (keys == 1 && f.integerKey); });
    if (!takesTheRow || present.size() != std::size_t(kColumns.size())) {
        error_ = unfitTable();
        return false;
    }
    return true;
}

bool CacheConnection::run(QSqlQuery& query, const QString& text, const QVariantList& values) {
    query.setForwardOnly(true);
    bool ok = query.prepare(text);
    if (ok) {
        for (const QVariant& v : values) query.addBindValue(v);
        ok = query.exec();
    }
    if (!ok) error_ = query.lastError();
    return ok;
}

bool CacheConnection::readToTheEnd(const QSqlQuery& query) {
    if (!query.lastError().isValid()) return true;
    error_ = query.lastError();
    return false;
}

bool CacheConnection::execute(const QString& statement) {
    QSqlQuery query(db_);
    return run(query, statement);
}

// Begun and ended as statements rather than through the driver, which keeps no state of its own
// about them, so that a failed commit keeps SQLite's code.
bool CacheConnection::commit() {
    if (!execute(QStringLiteral("COMMIT"))) return false;
    inTransaction_ = false;
    return true;
}

void CacheConnection::rollback() {
    if (!inTransaction_) return;
    QSqlQuery query(db_);
    query.exec(QStringLiteral("ROLLBACK"));
    inTransaction_ = false;
}

bool CacheConnection::damaged() const {
    const int code = error_.nativeErrorCode().toInt() & 0xff;
    return error_.isValid() && (code == kCorrupt || code == kNotADatabase);
}

platform::SetAsideResult CacheConnection::setAside(QString& aside) {
    rollback();
    db_.close();
    // What was judged is the file that was at the path as it was opened; with none seen there,
    // the file judged came after the look, and the next turn looks again.
    if (!seen_) return platform::SetAsideResult::MovedByAnother;
    QString failed;   // the warning names the damage, as when the file could not be moved before
    return platform::setAside(path_, *seen_, QStringLiteral(".corrupt"), platform::ownFileRule(false), aside, failed);
}

std::optional<QSqlError> runOnCache(CacheAccess access, const std::function<bool(CacheConnection&)>& work) {
    for (int turn = 1;; ++turn) {
        CacheConnection cache;
        if (cache.isOpen() && cache.begin(access) && work(cache) && cache.commit()) return std::nullopt;
        if (!cache.damaged() || turn == kTurns) return cache.error();
        QString aside;
        switch (cache.setAside(aside)) {
        case platform::SetAsideResult::Moved:
            warnSetAside(aside);
            break;
        case platform::SetAsideResult::MovedByAnother:
            break;
        case platform::SetAsideResult::Failed:
            return cache.error();
        }
    }
}

} // namespace mCodeBaseCsh
