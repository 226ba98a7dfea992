// The window-position cache: rows by window name, the fetch defaults, the reset rule, the
// listing and the numbered warnings.
#include "app/Vellumax.h"
#include "app/mCodeBaseCsh.h"
#include "app/mCodeBaseGlv.h"
#include "app/mProgramInfo.h"
#include "platform/files/SetAside.h"
#include "support/CacheFileRows.h"
#include "support/ChildProcess.h"
#include "support/FifoAtPath.h"
#include "support/OwnFileLinks.h"
#include "support/Recorders.h"
#include "support/SqliteSleeps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using mCodeBaseCsh::WindowRecord;

struct Globals {
    int height, width, left, top, transp;
    bool operator==(const Globals&) const = default;
};

const char* const kCreate = "CREATE TABLE csh_win_main (win_name TEXT, win_height INTEGER, win_width INTEGER, "
                            "win_left INTEGER, win_top INTEGER, win_transp INTEGER)";

// Bytes that are no database: the same each run.
QByteArray noise(int size) {
    QByteArray bytes(size, '\0');
    quint32 x = 12345;
    for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
    return bytes;
}

Globals globals() {
    using namespace mCodeBaseGlv;
    return {GETpWinHeight(), GETpWinWidth(), GETpWinLeft(), GETpWinTop(), GETpWinTransp()};
}

void PrintTo(const Globals& g, std::ostream* os) {
    *os << g.height << "," << g.width << "," << g.left << "," << g.top << "," << g.transp;
}

class ServicesCache : public ::testing::Test {
protected:
    void SetUp() override {
        mCodeBaseGlv::resetAll();
        mProgramInfo::SETpLocalCacheFileName(QStringLiteral("Vellumax_Cache.vlx"));
        path = mCodeBaseCsh::fCacheFilePath();
        clearFile();
        AppOrThrow().pDontWriteWinPosZero = false;
    }
    void TearDown() override {
        clearFile();
        AppOrThrow().pDontWriteWinPosZero = false;
    }
    void clearFile() {
        QFile::remove(path);
        QDir(path).removeRecursively();
        for (const std::string& aside : asides()) QFile::remove(path + QString::fromStdString(aside));
    }

    // Runs SQL on the file directly, past the module, to set up or inspect the table: the statements
    // on one connection (a PRAGMA holds for those after it), each with `values` bound.
    void sql(const std::vector<QString>& statements, const QVariantList& values = {}) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("services_inspect"));
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            for (const QString& statement : statements) {
                ASSERT_TRUE(q.prepare(statement)) << q.lastError().text().toStdString();
                for (const QVariant& v : values) q.addBindValue(v);
                ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("services_inspect"));
    }
    void sql(const QString& statement, const QVariantList& values = {}) { sql(std::vector<QString>{statement}, values); }
    void makeTable() { sql(kCreate); }
    void putRow(const WindowRecord& r) {
        sql("INSERT INTO csh_win_main (win_name, win_height, win_width, win_left, win_top, win_transp) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {r.name, r.height, r.width, r.left, r.top, r.transp});
    }
    // The bytes of a file made by these statements at the cache's path, which is then cleared.
    QByteArray madeBy(const std::vector<const char*>& statements) {
        clearFile();
        sql(std::vector<QString>(statements.begin(), statements.end()));
        const QByteArray bytes = bytesOf(path);
        clearFile();
        return bytes;
    }
    // A cache of several pages: 300 rows.
    QByteArray manyPlaces() {
        return madeBy({kCreate, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                                "INSERT INTO csh_win_main SELECT 'Window ' || i, 1, 2, 3, 4, 100 FROM n"});
    }
    static QByteArray bytesOf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    static void writeFile(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // The names of the set-aside files beside the cache, as what follows the cache's name, in order.
    std::vector<std::string> asides() const {
        const QString name = QFileInfo(path).fileName();
        std::vector<std::string> out;
        for (const QString& entry : QFileInfo(path).dir().entryList({name + ".corrupt*"}, QDir::Files, QDir::Name))
            out.push_back(entry.mid(name.size()).toStdString());
        return out;
    }
    // Every row in the file, empty names included, in insertion order.
    std::vector<WindowRecord> table() { return cacheFileRows(path, "rowid"); }
    // What the user was shown, as "kind: text".
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const RecordedMessage& m : messages.all()) out.push_back((m.kind + ": " + m.text).toStdString());
        return out;
    }

    QString path;
    RecordMessages messages;
};

TEST_F(ServicesCache, MissingFileIsCreatedAndRowsRoundTrip) {
    ASSERT_FALSE(QFile::exists(path));
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 600, 1100, 50, 60, 100);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(mCodeBaseCsh::SQL_f_Cache_FetchWindowPosition("Main"));
    EXPECT_EQ(globals(), (Globals{600, 1100, 50, 60, 100}));

    // A second store updates the one row.
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 610, 1120, 70, 80, 100);
    EXPECT_EQ(table(), (std::vector<WindowRecord>{{"Main", 610, 1120, 70, 80, 100}}));
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

TEST_F(ServicesCache, FetchDefaults) {
    makeTable();
    putRow({"Main", 600, 1100, 50, 60, 100});
    putRow({"About", 300, 400, 0, 0, 0});

    // The first fetch of a run without a row.
    EXPECT_FALSE(mCodeBaseCsh::SQL_f_Cache_FetchWindowPosition("Find"));
    EXPECT_EQ(globals(), (Globals{0, 0, 100, 140, 100}));

    // Without a row the globals keep what the previous fetch left.
    mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition("Main");
    mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition("Find");
    EXPECT_EQ(globals(), (Globals{600, 1100, 50, 60, 100}));

    // A stored zero place moves to 100, 140; a stored transparency of 0 stays.
    mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition("About");
    EXPECT_EQ(globals(), (Globals{300, 400, 100, 140, 0}));
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

TEST_F(ServicesCache, UpdateAndTheResetRule) {
    struct Case {
        const char* what;
        bool dontWriteZero;
        std::optional<WindowRecord> before;
        WindowRecord written;
        WindowRecord after;
    };
    const Case cases[] = {
        {"insert of zeros while the flag is set", true, std::nullopt, {"About", 0, 0, 0, 0, 0}, {"About", 0, 0, 0, 0, 0}},
        {"reset row kept while the flag is set", true, WindowRecord{"About", 0, 0, 0, 0, 0},
         {"About", 300, 400, 20, 30, 100}, {"About", 0, 0, 0, 0, 0}},
        {"reset row written without the flag", false, WindowRecord{"About", 0, 0, 0, 0, 0},
         {"About", 300, 400, 20, 30, 100}, {"About", 300, 400, 20, 30, 100}},
        {"stored row written with the flag", true, WindowRecord{"About", 1, 2, 3, 4, 100},
         {"About", 300, 400, 20, 30, 100}, {"About", 300, 400, 20, 30, 100}},
        {"viewer's reset writes zeros over a stored row", true, WindowRecord{"About", 1, 2, 3, 4, 100},
         {"About", 0, 0, 0, 0, 0}, {"About", 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFile();
        makeTable();
        if (c.before) putRow(*c.before);
        AppOrThrow().pDontWriteWinPosZero = c.dontWriteZero;
        const WindowRecord& w = c.written;
        mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(w.name, w.height, w.width, w.left, w.top, w.transp);
        EXPECT_EQ(table(), std::vector<WindowRecord>{c.after});
    }
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

TEST_F(ServicesCache, OnlyTheFirstRowOfANameIsReadAndWritten) {
    makeTable();
    putRow({"Find", 1, 1, 1, 1, 100});
    putRow({"Find", 2, 2, 2, 2, 100});
    mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition("Find");
    EXPECT_EQ(globals(), (Globals{1, 1, 1, 1, 100}));
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Find", 9, 9, 9, 9, 100);
    EXPECT_EQ(table(), (std::vector<WindowRecord>{{"Find", 9, 9, 9, 9, 100}, {"Find", 2, 2, 2, 2, 100}}));
}

TEST_F(ServicesCache, NamesWithQuotesAreValuesNotSql) {
    const QString quoted = QStringLiteral("O'Brien's \"Window\"");
    const QString injection = QStringLiteral("x' OR '1'='1");
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 600, 1100, 50, 60, 100);
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(quoted, 200, 300, 40, 50, 100);
    EXPECT_TRUE(mCodeBaseCsh::SQL_f_Cache_FetchWindowPosition(quoted));
    EXPECT_EQ(globals(), (Globals{200, 300, 40, 50, 100}));

    EXPECT_FALSE(mCodeBaseCsh::SQL_f_Cache_FetchWindowPosition(injection));
    mCodeBaseCsh::SQL_s_Cache_DeleteWindowRecord(injection);
    EXPECT_EQ(table().size(), 2u);
    mCodeBaseCsh::SQL_s_Cache_DeleteWindowRecord(quoted);
    EXPECT_EQ(table(), (std::vector<WindowRecord>{{"Main", 600, 1100, 50, 60, 100}}));
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

TEST_F(ServicesCache, DeleteStatements) {
    const mCodeBaseCsh::Statement blank = mCodeBaseCsh::fDeleteStatement("Blank");
    EXPECT_EQ(blank.text, "DELETE FROM csh_win_main WHERE win_name='' ");
    EXPECT_TRUE(blank.values.isEmpty());
    EXPECT_EQ(mCodeBaseCsh::fDeleteStatement("bLANK").text, blank.text);
    const mCodeBaseCsh::Statement named = mCodeBaseCsh::fDeleteStatement("Find");
    EXPECT_EQ(named.values, QVariantList{QStringLiteral("Find")});

    makeTable();
    putRow({"", 1, 2, 3, 4, 100});
    putRow({"Main", 600, 1100, 50, 60, 100});
    putRow({"Find", 5, 6, 7, 8, 100});
    mCodeBaseCsh::SQL_s_Cache_DeleteWindowRecord("BLANK");
    EXPECT_EQ(table(), (std::vector<WindowRecord>{{"Main", 600, 1100, 50, 60, 100}, {"Find", 5, 6, 7, 8, 100}}));
    mCodeBaseCsh::SQL_s_Cache_DeleteWindowRecord("Find");
    EXPECT_EQ(table(), (std::vector<WindowRecord>{{"Main", 600, 1100, 50, 60, 100}}));
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

TEST_F(ServicesCache, ListingDropsEmptyNamesAndOrdersByName) {
    makeTable();
    putRow({"Main", 600, 1100, 50, 60, 100});
    putRow({"", 1, 2, 3, 4, 100});
    putRow({"About", 300, 400, 10, 20, 0});
    const auto rows = mCodeBaseCsh::SQL_f_Cache_FetchAllWindowSettings();
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(*rows, (std::vector<WindowRecord>{{"About", 300, 400, 10, 20, 0}, {"Main", 600, 1100, 50, 60, 100}}));
    EXPECT_EQ(table().size(), 2u) << "the empty-named row is deleted from the file";
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

TEST_F(ServicesCache, ListingWithNothingToShowIsQuiet) {
    for (bool onlyEmptyName : {false, true}) {
        SCOPED_TRACE(onlyEmptyName ? "only an empty-named row" : "empty table");
        clearFile();
        messages.clear();
        makeTable();
        if (onlyEmptyName) putRow({"", 1, 2, 3, 4, 100});
        const auto rows = mCodeBaseCsh::SQL_f_Cache_FetchAllWindowSettings();
        ASSERT_TRUE(rows.has_value());
        EXPECT_TRUE(rows->empty());
        EXPECT_EQ(warnings(), std::vector<std::string>{});
    }
}

TEST_F(ServicesCache, UnreachableCacheWarnsWithItsNumber) {
    ASSERT_TRUE(QDir().mkpath(path));  // a folder where the file should be
    mCodeBaseGlv::SETpWinHeight(7);

    struct Case {
        const char* operation;
        std::function<void()> run;
        int number;
    };
    const Case cases[] = {
        {"fetch", [] { mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition("Main"); }, 4},
        {"delete", [] { mCodeBaseCsh::SQL_s_Cache_DeleteWindowRecord("Main"); }, 5},
        {"update", [] { mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 1, 2, 3, 4, 100); }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        messages.clear();
        c.run();
        EXPECT_EQ(warnings(), std::vector<std::string>{"warning: Warning:  Could Not Connect to Local Cache (" +
                                                       std::to_string(c.number) +
                                                       ") ...\nCode: 14\nMessage: UNABLE TO OPEN DATABASE FILE"});
    }
    EXPECT_EQ(globals(), (Globals{7, 0, 0, 0, 0})) << "a failed fetch changes nothing";

    messages.clear();
    EXPECT_FALSE(mCodeBaseCsh::SQL_f_Cache_FetchAllWindowSettings().has_value());
    EXPECT_TRUE(messages.all().empty()) << "the viewer's list stays empty without a message";
}

// A FIFO at the cache's path, even one with a writer and bytes in it, is no database and is never
// read: each operation warns at once and the FIFO stays where it is.
TEST_F(ServicesCache, AFifoAtThePathWarnsAtOnceAndStays) {
    FifoAtPath fifo(path, QByteArray(4096, 'x'));
    ASSERT_TRUE(fifo.ready());
    EXPECT_TRUE(fifo.runsWithoutWaiting([] {
        mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition("Main");
        mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 1, 2, 3, 4, 100);
    }));
    const std::string tail = "\nCode: 10\nMessage: DISK I/O ERROR";
    EXPECT_EQ(warnings(), (std::vector<std::string>{"warning: Warning:  Could Not Connect to Local Cache (4) ..." + tail,
                                       "warning: Warning:  Could Not Connect to Local Cache (6) ..." + tail}));
    EXPECT_TRUE(fifo.stillThere());
    EXPECT_FALSE(QFile::exists(path + ".corrupt"));
}

// The cache is opened only through the user's own links below the data root. Another user's link
// (at the file's name, at the data folder's, at a journal's, or reached through the user's own)
// leaves it unreachable: each operation gives the usual numbered warning, and nothing at the
// link's far end is made or changed. Through the user's own link the rows go to the file it leads to.
TEST_F(ServicesCache, OpenedOnlyThroughTheUsersOwnLinks) {
    // A cache as the module makes it, holding one row: the file at the far end.
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("About", 300, 400, 10, 20, 0);
    QFile made(path);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    const QByteArray old = made.readAll();
    made.close();
    clearFile();

    struct Case {
        OwnFileLink link;
        QString suffix;  // the journal's, for a link at the name of one
    };
    const OwnFileLinkCases links = ownFileLinks();
    std::vector<Case> cases;
    for (const OwnFileLink& c : links.cases) cases.push_back({c, {}});
    if (links.skipped.empty())
        for (const char* journal : {"-journal", "-wal", "-shm"})
            for (const bool exists : {true, false}) {
                OwnFileLink link{std::string("another user's link at the ") + journal + "'s name" +
                                     (exists ? ", to an existing file" : ", to nothing"),
                                 LinkPlace::FileName, LinkOwner::Other, exists};
                cases.push_back({std::move(link), QString::fromLatin1(journal)});
            }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.name);
        const PlantedLink link(c.link, mProgramInfo::GETpLocalCacheFileName() + c.suffix, old);
        ASSERT_TRUE(link.ready());
        const QStringList farEnd = link.farEnd();
        messages.clear();
        mCodeBaseGlv::SETpWinHeight(7);
        const Globals before = globals();
        mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 600, 1100, 50, 60, 100);
        mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition("Main");
        if (c.link.refused()) {
            const std::string head = "warning: Warning:  Could Not Connect to Local Cache (";
            const std::string tail = ") ...\nCode: 14\nMessage: PERMISSION DENIED";
            EXPECT_EQ(warnings(), (std::vector<std::string>{head + "6" + tail, head + "4" + tail}));
            EXPECT_EQ(globals(), before);
            EXPECT_EQ(link.farEnd(), farEnd);
        } else {
            EXPECT_EQ(warnings(), std::vector<std::string>{});
            EXPECT_EQ(globals(), (Globals{600, 1100, 50, 60, 100}));
            std::vector<WindowRecord> rows;
            if (c.link.targetExists) rows.push_back({"About", 300, 400, 10, 20, 0});
            rows.push_back({"Main", 600, 1100, 50, 60, 100});
            EXPECT_EQ(cacheFileRows(link.target(), "rowid"), rows);
        }
        EXPECT_EQ(link.linkNow(), link.linkBefore());
    }
    if (!links.skipped.empty()) GTEST_SKIP() << links.skipped;
}

// A statement the file refuses warns with the operation's number and stores nothing; the file
// itself, which holds a fit table, is kept.
TEST_F(ServicesCache, FailedStatementsWarnAndStoreNothing) {
    sql("CREATE TABLE csh_win_main (win_name TEXT, win_height INTEGER, win_width INTEGER, win_left INTEGER, "
        "win_top INTEGER, win_transp INTEGER, CHECK (win_height < 1000))");
    putRow({"Main", 600, 1100, 50, 60, 100});

    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Find", 1000, 2, 3, 4, 100);
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 1000, 2, 3, 4, 100);
    const std::string tail = "\nCode: 275\nMessage: CHECK CONSTRAINT FAILED: WIN_HEIGHT < 1000";
    EXPECT_EQ(warnings(), (std::vector<std::string>{"warning: Warning:  Could Not Connect to Local Cache (6) ..." + tail,
                                       "warning: Warning:  Could Not Connect to Local Cache (6) ..." + tail}));
    EXPECT_EQ(table(), (std::vector<WindowRecord>{{"Main", 600, 1100, 50, 60, 100}}));
    EXPECT_EQ(asides(), std::vector<std::string>{});
}

// Ends the process, naming what ran, when a call has not returned within a minute: a cache that
// ran a view's or trigger's endless query would never give the test back.
class Watchdog {
public:
    template <class F>
    static void run(const std::string& what, F&& f) {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        std::thread watch([&] {
            std::unique_lock lock(mutex);
            if (finished.wait_for(lock, std::chrono::minutes(1), [&] { return done; })) return;
            std::fprintf(stderr, "still running after a minute: %s\n", what.c_str());
            std::abort();
        });
        f();
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_one();
        watch.join();
    }
};

const std::string kSetAsideHead = "warning: Warning:  The Local Cache Could Not be Read and has been Set Aside ...\n";

// A damaged cache, whichever operation meets it first, is set aside once with its bytes kept and
// made anew; nothing in it runs. The next operations are silent and use the fresh cache.
TEST_F(ServicesCache, DamagedFileIsSetAsideOnceWithItsBytesKept) {
    const QByteArray healthy = manyPlaces();
    const int pageSize = (uchar(healthy[16]) << 8) | uchar(healthy[17]);
    ASSERT_GE(healthy.size(), 4 * pageSize);
    QByteArray overwritten = healthy;
    overwritten.replace(pageSize, 2 * pageSize, noise(2 * pageSize));
    const char* endless = "CREATE VIEW endless AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                          "SELECT i FROM n";
    const char* places = "CREATE TABLE places (win_name TEXT, win_height INTEGER, win_width INTEGER, "
                         "win_left INTEGER, win_top INTEGER, win_transp INTEGER)";
    struct Case {
        const char* what;
        QByteArray bytes;
        bool metByAFetch = true;  // else only a store meets the damage
    };
    const Case cases[] = {
        {"not a database", noise(3000)},
        {"cut in half", healthy.left(healthy.size() / 2)},
        {"cut within its header", healthy.left(50)},
        {"pages overwritten", overwritten},
        {"place columns missing", madeBy({"CREATE TABLE csh_win_main (win_name TEXT, win_height INTEGER)",
                                          "INSERT INTO csh_win_main VALUES ('Main', 600)"})},
        {"a further column that must be filled",
         madeBy({"CREATE TABLE csh_win_main (win_name TEXT, win_height INTEGER, win_width INTEGER, win_left INTEGER, "
                 "win_top INTEGER, win_transp INTEGER, win_state INTEGER NOT NULL)",
                 "INSERT INTO csh_win_main VALUES ('Main', 600, 1100, 50, 60, 100, 1)"})},
        {"a further column that must be filled, its default empty",
         madeBy({"CREATE TABLE csh_win_main (win_name TEXT, win_height INTEGER, win_width INTEGER, win_left INTEGER, "
                 "win_top INTEGER, win_transp INTEGER, win_state INTEGER NOT NULL DEFAULT NULL)"})},
        {"a view of that name", madeBy({places, "INSERT INTO places VALUES ('Main', 600, 1100, 50, 60, 100)",
                                        "CREATE VIEW csh_win_main AS SELECT * FROM places"})},
        {"an endless view of that name",
         madeBy({"CREATE VIEW csh_win_main AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                 "SELECT 'Main' AS win_name, i AS win_height, i AS win_width, i AS win_left, i AS win_top, "
                 "i AS win_transp FROM n"})},
        {"a trigger running an endless query",
         madeBy({kCreate, "INSERT INTO csh_win_main VALUES ('Main', 600, 1100, 50, 60, 100)", endless,
                 "CREATE TRIGGER stall BEFORE UPDATE ON csh_win_main BEGIN SELECT count(*) FROM endless; END"})},
        {"a trigger adding rows",
         madeBy({kCreate, "CREATE TRIGGER grow AFTER INSERT ON CSH_WIN_MAIN BEGIN INSERT INTO csh_win_main "
                          "SELECT 'x', 1, 1, 1, 1, 1 FROM csh_win_main WHERE new.win_name <> 'x'; END"})},
        {"its row-number sequence malformed",
         madeBy({"CREATE TABLE csh_win_main (id INTEGER PRIMARY KEY AUTOINCREMENT, win_name TEXT, win_height INTEGER, "
                 "win_width INTEGER, win_left INTEGER, win_top INTEGER, win_transp INTEGER)",
                 "INSERT INTO csh_win_main (win_name) VALUES ('Other')", "PRAGMA writable_schema = ON",
                 "UPDATE sqlite_master SET sql = 'CREATE TABLE sqlite_sequence(name, seq, extra)' "
                 "WHERE name = 'sqlite_sequence'"}),
         false},
        {"a virtual table of that name",
         madeBy({"CREATE VIRTUAL TABLE csh_win_main USING fts5(win_name, win_height, win_width, win_left, win_top, "
                 "win_transp)"})},
        {"a table without row numbers",
         madeBy({"CREATE TABLE csh_win_main (win_name TEXT PRIMARY KEY, win_height INTEGER, win_width INTEGER, "
                 "win_left INTEGER, win_top INTEGER, win_transp INTEGER) WITHOUT ROWID"})},
    };
    for (const Case& c : cases) {
        for (const bool storeFirst : {false, true}) {
            if (!storeFirst && !c.metByAFetch) continue;
            SCOPED_TRACE(std::string(c.what) + (storeFirst ? ", met by a store" : ", met by a fetch"));
            clearFile();
            messages.clear();
            mCodeBaseGlv::resetAll();
            writeFile(path, c.bytes);
            Watchdog::run(c.what, [&] {
                if (storeFirst) mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 610, 1120, 70, 80, 100);
                else EXPECT_FALSE(mCodeBaseCsh::SQL_f_Cache_FetchWindowPosition("Main"));
                EXPECT_EQ(warnings(), std::vector<std::string>{kSetAsideHead + path.toStdString() + ".corrupt\nA New "
                                                               "Local Cache is Made: " + path.toStdString()});
                EXPECT_EQ(asides(), std::vector<std::string>{".corrupt"});
                EXPECT_EQ(bytesOf(path + ".corrupt"), c.bytes) << "the damaged file is kept as it was";

                messages.clear();
                mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 620, 1130, 75, 85, 100);
                EXPECT_TRUE(mCodeBaseCsh::SQL_f_Cache_FetchWindowPosition("Main"));
                EXPECT_EQ(globals(), (Globals{620, 1130, 75, 85, 100}));
                EXPECT_EQ(warnings(), std::vector<std::string>{});
                EXPECT_EQ(asides(), std::vector<std::string>{".corrupt"});
            });
        }
    }
}

// A file whose table takes a row of the six columns is no damaged one, whatever else it holds.
TEST_F(ServicesCache, FileWithAFitTableIsKeptWhateverElseItHolds) {
    const char* six = "win_name TEXT, win_height INTEGER, win_width INTEGER, win_left INTEGER, win_top INTEGER, "
                      "win_transp INTEGER";
    struct Case {
        const char* what;
        std::vector<std::string> statements;
    };
    const Case cases[] = {
        {"a further column that may stay empty", {std::string("CREATE TABLE csh_win_main (") + six + ", note TEXT)"}},
        {"a further NOT NULL column with a default",
         {std::string("CREATE TABLE csh_win_main (") + six + ", state INTEGER NOT NULL DEFAULT 0)"}},
        {"its own row number as a NOT NULL key",
         {std::string("CREATE TABLE csh_win_main (id INTEGER PRIMARY KEY NOT NULL, ") + six + ")"}},
        {"names in capitals, in another order",
         {"CREATE TABLE CSH_WIN_MAIN (WIN_TRANSP INTEGER, WIN_TOP INTEGER, WIN_LEFT INTEGER, WIN_WIDTH INTEGER, "
          "WIN_HEIGHT INTEGER, WIN_NAME TEXT)"}},
        {"other tables, an endless view and a trigger elsewhere, an index on it",
         {std::string("CREATE TABLE csh_win_main (") + six + ")", "CREATE TABLE other (x)",
          "CREATE VIEW endless AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n",
          "CREATE TRIGGER stall BEFORE INSERT ON other BEGIN SELECT count(*) FROM endless; END",
          "CREATE INDEX by_name ON csh_win_main (win_name)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFile();
        messages.clear();
        mCodeBaseGlv::resetAll();
        for (const std::string& statement : c.statements) sql(QString::fromStdString(statement));
        putRow({"Main", 600, 1100, 50, 60, 100});
        Watchdog::run(c.what, [&] {
            EXPECT_TRUE(mCodeBaseCsh::SQL_f_Cache_FetchWindowPosition("Main"));
            EXPECT_EQ(globals(), (Globals{600, 1100, 50, 60, 100}));
            mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 610, 1120, 70, 80, 100);
            mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Find", 1, 2, 3, 4, 100);
        });
        EXPECT_EQ(table(), (std::vector<WindowRecord>{{"Main", 610, 1120, 70, 80, 100}, {"Find", 1, 2, 3, 4, 100}}));
        EXPECT_EQ(warnings(), std::vector<std::string>{});
        EXPECT_EQ(asides(), std::vector<std::string>{});
    }
}

// A file set aside before is never deleted or written over: the next one takes the next name.
TEST_F(ServicesCache, EarlierSetAsideFilesAreKept) {
    writeFile(path + ".corrupt", "set aside before");
    for (const char* next : {".corrupt.2", ".corrupt.3"}) {
        SCOPED_TRACE(next);
        messages.clear();
        const QByteArray damaged = noise(2000) + next;
        writeFile(path, damaged);
        mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition("Main");
        EXPECT_EQ(warnings(), std::vector<std::string>{kSetAsideHead + path.toStdString() + next +
                                                       "\nA New Local Cache is Made: " + path.toStdString()});
        EXPECT_EQ(bytesOf(path + next), damaged);
        EXPECT_EQ(bytesOf(path + ".corrupt"), "set aside before");
    }
    EXPECT_EQ(asides(), (std::vector<std::string>{".corrupt", ".corrupt.2", ".corrupt.3"}));
}

// A damaged cache reached through the user's own link is set aside beside itself, at the link's
// far end; the link stays and leads to the fresh cache.
TEST_F(ServicesCache, DamagedFileThroughTheUsersOwnLinkIsSetAsideBesideItself) {
    const QByteArray damaged = noise(3000);
    for (const OwnFileLink& c : ownFileLinks().cases) {
        if (c.refused() || !c.targetExists) continue;
        SCOPED_TRACE(c.name);
        const PlantedLink link(c, mProgramInfo::GETpLocalCacheFileName(), damaged);
        ASSERT_TRUE(link.ready());
        messages.clear();
        mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 600, 1100, 50, 60, 100);
        EXPECT_EQ(warnings(), std::vector<std::string>{kSetAsideHead + link.target().toStdString() + ".corrupt\nA "
                                                       "New Local Cache is Made: " + path.toStdString()});
        EXPECT_EQ(bytesOf(link.target() + ".corrupt"), damaged);
        EXPECT_EQ(cacheFileRows(link.target(), "rowid"), (std::vector<WindowRecord>{{"Main", 600, 1100, 50, 60, 100}}));
        EXPECT_EQ(link.linkNow(), link.linkBefore());
    }
}

// Two copies storing at once: the second write waits until the first commits, then commits too.
// A read meanwhile neither waits nor fails, and makes nothing, not even the table the first one is
// making.
TEST_F(ServicesCache, ASecondWriterWaitsItsTurnAndCommits) {
    SqliteSleeps sleeps;
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(path);
        ASSERT_TRUE(holder.open());
        QSqlQuery q(holder);
        ASSERT_TRUE(q.exec("BEGIN IMMEDIATE"));
        ASSERT_TRUE(q.exec(kCreate));
        ASSERT_TRUE(q.exec("INSERT INTO csh_win_main VALUES ('Held', 1, 2, 3, 4, 100)"));

        EXPECT_FALSE(mCodeBaseCsh::SQL_f_Cache_FetchWindowPosition("Main"));
        EXPECT_EQ(globals(), (Globals{0, 0, 100, 140, 100}));
        EXPECT_EQ(sleeps.count(), 0) << "the read waited for the lock";

        std::atomic<bool> done{false};
        std::thread writer([&] {
            mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 610, 1120, 70, 80, 100);
            done = true;
            sleeps.poke();
        });
        EXPECT_TRUE(sleeps.awaitSleep([&] { return done.load(); })) << "the second write did not wait";
        EXPECT_FALSE(done);
        EXPECT_TRUE(q.exec("COMMIT"));
        writer.join();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    EXPECT_EQ(table(), (std::vector<WindowRecord>{{"Held", 1, 2, 3, 4, 100}, {"Main", 610, 1120, 70, 80, 100}}));
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

// A copy that has the damaged cache open keeps it at its name: another copy that found it damaged
// too sets it aside only once this one closed it. Moved from under it, this copy would take the
// fresh cache's journal, met as the other copy commits, for the moved file's own: it would play it
// into the moved file (emptying it) and delete it, and the commit would fail.
TEST_F(ServicesCache, NoCopySetsTheCacheAsideFromUnderAnotherThatHasItOpen) {
    const QByteArray damaged =
        madeBy({"CREATE TABLE places (x)", "CREATE VIEW csh_win_main AS SELECT * FROM places"});
    writeFile(path, damaged);
    std::mutex mutex;
    std::condition_variable changed;
    bool otherWaits = false;  // the other copy waits its turn to set the file aside, or commits
    bool thisWaits = false;   // this copy's fetch is done, or it waits for a lock
    const auto raise = [&](bool& flag) {
        {
            std::lock_guard lock(mutex);
            flag = true;
        }
        changed.notify_all();
    };
    const auto await = [&](const bool& flag) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::minutes(1), [&] { return flag; });
    };
    const std::thread::id self = std::this_thread::get_id();
    std::thread other;
    {
        SqliteSleeps layer;
        // Just after this copy opened the file, the other copy stores its place.
        layer.opened = [&] {
            if (std::this_thread::get_id() != self || other.joinable()) return;
            other = std::thread([] { mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 610, 1120, 70, 80, 100); });
            EXPECT_TRUE(await(otherWaits));
        };
        platform::setLockBusyForTests([&] {
            if (std::this_thread::get_id() != self) raise(otherWaits);
        });
        // The other copy's first commit stops as it deletes its journal, until this copy is done.
        bool paused = false;
        layer.deleting = [&](const char* name) {
            if (std::this_thread::get_id() == self || paused || !QByteArray(name).endsWith("-journal")) return;
            paused = true;
            raise(otherWaits);
            EXPECT_TRUE(await(thisWaits));
        };
        layer.sleeping = [&] {
            if (std::this_thread::get_id() == self) raise(thisWaits);
        };
        mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition("Main");
        raise(thisWaits);
        if (other.joinable()) other.join();
        else ADD_FAILURE() << "the other copy never started";
        platform::setLockBusyForTests(nullptr);
    }
    EXPECT_EQ(warnings(), std::vector<std::string>{kSetAsideHead + path.toStdString() + ".corrupt\nA New Local Cache "
                                                   "is Made: " + path.toStdString()});
    EXPECT_EQ(asides(), std::vector<std::string>{".corrupt"});
    EXPECT_EQ(bytesOf(path + ".corrupt"), damaged);
    EXPECT_EQ(table(), (std::vector<WindowRecord>{{"Main", 610, 1120, 70, 80, 100}}));
}

// Copies of the program starting together on one damaged cache: one of them sets it aside, with
// every byte, and says so; the others find it gone and say nothing; no copy sets aside the fresh
// cache another made, and every copy stores its place.
TEST_F(ServicesCache, CopiesStartingTogetherOnADamagedCacheKeepItsBytes) {
    const QByteArray damaged[] = {
        noise(3000),
        manyPlaces().left(5000),
        madeBy({"CREATE TABLE places (x)", "CREATE VIEW csh_win_main AS SELECT * FROM places"}),
    };
    constexpr int kCopies = 8;
    const std::string setAside = kSetAsideHead + path.toStdString() + ".corrupt\nA New Local Cache is Made: " +
                                 path.toStdString();
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        clearFile();
        const QByteArray& bytes = damaged[round % std::size(damaged)];
        writeFile(path, bytes);

        int go[2];
        ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
        platform::FileDescriptor waiting(go[0]), starting(go[1]);
        std::vector<std::unique_ptr<ChildProcess>> copies;
        for (int k = 0; k < kCopies; ++k) {
            copies.push_back(std::make_unique<ChildProcess>(
                std::vector<std::string>{CACHE_COPY, mProgramInfo::GETpLocalCacheFileName().toStdString(),
                                         std::to_string(700 + k)},
                waiting.get()));
            ASSERT_TRUE(copies.back()->started());
        }
        starting.reset();

        std::vector<std::string> said;
        for (auto& copy : copies) {
            const Child& child = copy->finish();
            EXPECT_TRUE(exitedWith(child.status, 0)) << child.status;
            said.push_back(child.said);
        }
        std::string all;
        for (const std::string& one : said) all += "[" + one + "]\n";
        EXPECT_EQ(std::count(said.begin(), said.end(), setAside + '\0'), 1) << all;
        EXPECT_EQ(std::count(said.begin(), said.end(), std::string()), kCopies - 1) << all;
        EXPECT_EQ(asides(), std::vector<std::string>{".corrupt"});
        EXPECT_EQ(bytesOf(path + ".corrupt"), bytes);
        const std::vector<WindowRecord> rows = table();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, "Main");
        EXPECT_GE(rows[0].height, 700);
        EXPECT_LT(rows[0].height, 700 + kCopies);
    }
}
} // namespace
