#pragma once
// One connection to the window-place cache for one operation, and the way each operation runs on
// it: in one transaction, on a file whose schema was looked at first. Several copies of the
// program share the file: a reading operation never waits for a write, and one that may write
// begins as an immediate transaction, so that copies writing at once wait their turn within the
// busy time instead of failing at once. A damaged file (not a database, malformed, or with a
// `csh_win_main` unfit for the window places) holds nothing worth a warning at every start: it is
// set aside, with one warning, and the operation runs again on a fresh cache; never while another
// copy has it open, which holds it at its name (NameHold) until it closes it.
#include "platform/files/SetAside.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <optional>

class QSqlQuery;

namespace mCodeBaseCsh {

enum class CacheAccess { Read, Write };

class CacheConnection {
public:
    // Opens the file, reached only through the user's own links; runs no statement.
    CacheConnection();
    ~CacheConnection();
    CacheConnection(const CacheConnection&) = delete;
    CacheConnection& operator=(const CacheConnection&) = delete;

    bool isOpen() const { return open_; }
    // Begins the transaction and looks at the schema; a write makes the table when it is missing.
    bool begin(CacheAccess access);
    // Whether the file holds the table (always, once a write began).
    bool hasTable() const { return hasTable_; }
    // Runs one statement with its values bound in order; keeps the error when it fails.
    bool run(QSqlQuery& query, const QString& text, const QVariantList& values = {});
    // After the rows were read: false, keeping the error, when reading them failed part-way.
    bool readToTheEnd(const QSqlQuery& query);
    bool commit();

    const QSqlError& error() const { return error_; }
    QSqlDatabase& db() { return db_; }
    // The last failure says the file is damaged.
    bool damaged() const;
    // Closes the connection and moves the damaged file aside (SetAside.h).
    platform::SetAsideResult setAside(QString& aside);

private:
    bool execute(const QString& statement);
    bool checkSchema();
    void rollback();

    // Connections may be made on several threads at once.
    static inline std::atomic<quint64> counter_ = 0;
    QString name_;
    QString path_;   // the file opened: the cache's path through no link
    std::optional<platform::NameHold> hold_;   // from before the file is looked at until it is closed
    std::optional<platform::FileAtName> seen_;   // the file at that path just before it was opened
    QSqlDatabase db_;
    QSqlError error_;
    bool open_ = false;
    bool inTransaction_ = false;
    bool hasTable_ = false;
};

// Runs `work` on the cache in one transaction and commits it. A damaged file is set aside (only
// the copy that moved it warns) and the work runs again on the fresh cache. Nothing when it all
// went well; otherwise the error to warn about.
std::optional<QSqlError> runOnCache(CacheAccess access, const std::function<bool(CacheConnection&)>& work);

} // namespace mCodeBaseCsh
