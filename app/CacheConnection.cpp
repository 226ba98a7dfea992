#include "app/CacheConnection.h"

#include "app/CacheSchema.h"
#include "app/mCodeBaseCsh.h"
#include "app/mCodebaseStd.h"
#include "platform/files/OwnFiles.h"
#include "platform/Seams.h"

#include <QSqlQuery>

namespace mCodeBaseCsh {

namespace {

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
    const platform::LinkRule rule = platform::ownFileRule(false);
    hold_.emplace(path_, rule);
    seen_ = platform::fileAtName(path_, rule);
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

bool CacheConnection::checkSchema() {
    const auto table = fCacheTable(*this);
    if (!table) return false;
    if (*table == CacheTable::Unfit) {
        error_ = QSqlError(QStringLiteral("Unfit cache table"),
                           QStringLiteral("malformed database schema (csh_win_main)"), QSqlError::StatementError,
                           QString::number(kCorrupt));
        return false;
    }
    hasTable_ = *table == CacheTable::Fit;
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
    hold_.reset();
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
