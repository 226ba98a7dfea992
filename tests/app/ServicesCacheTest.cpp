// The window-position cache: rows by window name, the fetch defaults, the reset rule, the
// listing and the numbered warnings.
#include "app/Vellumax.h"
#include "app/mCodeBaseCsh.h"
#include "app/mCodeBaseGlv.h"
#include "app/mProgramInfo.h"
#include "support/CacheFileRows.h"
#include "support/FifoAtPath.h"
#include "support/OwnFileLinks.h"
#include "support/Recorders.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using mCodeBaseCsh::WindowRecord;

struct Globals {
    int height, width, left, top, transp;
    bool operator==(const Globals&) const = default;
};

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
    }

    // Runs SQL on the file directly, past the module, to set up or inspect the table.
    void sql(const QString& statement, const QVariantList& values = {}) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("services_inspect"));
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.prepare(statement));
            for (const QVariant& v : values) q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("services_inspect"));
    }
    void makeTable() {
        sql("CREATE TABLE csh_win_main (win_name TEXT, win_height INTEGER, win_width INTEGER, win_left INTEGER, "
            "win_top INTEGER, win_transp INTEGER)");
    }
    void putRow(const WindowRecord& r) {
        sql("INSERT INTO csh_win_main VALUES (?, ?, ?, ?, ?, ?)", {r.name, r.height, r.width, r.left, r.top, r.transp});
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
            for (const bool exists : {true, false})
                cases.push_back({{std::string("another user's link at the ") + journal + "'s name" +
                                      (exists ? ", to an existing file" : ", to nothing"),
                                  LinkPlace::FileName, LinkOwner::Other, exists},
                                 QString::fromLatin1(journal)});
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
            std::vector<WindowRecord> rows{{"Main", 600, 1100, 50, 60, 100}};
            if (c.link.targetExists) rows.insert(rows.begin(), {"About", 300, 400, 10, 20, 0});
            EXPECT_EQ(cacheFileRows(link.target(), "rowid"), rows);
        }
        EXPECT_EQ(link.linkNow(), link.linkBefore());
    }
    if (!links.skipped.empty()) GTEST_SKIP() << links.skipped;
}

TEST_F(ServicesCache, FailedStatementsWarnAndStoreNothing) {
    // Writes are refused by the file itself; the module must not report success.
    makeTable();
    putRow({"Main", 600, 1100, 50, 60, 100});
    sql("CREATE TRIGGER refuse_insert BEFORE INSERT ON csh_win_main BEGIN SELECT RAISE(ABORT, 'cache is read only'); END");
    sql("CREATE TRIGGER refuse_update BEFORE UPDATE ON csh_win_main BEGIN SELECT RAISE(ABORT, 'cache is read only'); END");
    sql("CREATE TRIGGER refuse_delete BEFORE DELETE ON csh_win_main BEGIN SELECT RAISE(ABORT, 'cache is read only'); END");

    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Find", 1, 2, 3, 4, 100);
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 1, 2, 3, 4, 100);
    mCodeBaseCsh::SQL_s_Cache_DeleteWindowRecord("Main");
    const std::string tail = "\nCode: 1811\nMessage: CACHE IS READ ONLY";
    EXPECT_EQ(warnings(), (std::vector<std::string>{"warning: Warning:  Could Not Connect to Local Cache (6) ..." + tail,
                                       "warning: Warning:  Could Not Connect to Local Cache (6) ..." + tail,
                                       "warning: Warning:  Could Not Connect to Local Cache (5) ..." + tail}));
    EXPECT_EQ(table(), (std::vector<WindowRecord>{{"Main", 600, 1100, 50, 60, 100}}));
}

TEST_F(ServicesCache, TableWithoutTheNeededColumnsWarns) {
    sql("CREATE TABLE csh_win_main (win_name TEXT)");
    mCodeBaseGlv::SETpWinLeft(5);
    mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition("Main");
    EXPECT_EQ(mCodeBaseGlv::GETpWinLeft(), 5);
    EXPECT_FALSE(mCodeBaseCsh::SQL_f_Cache_FetchAllWindowSettings().has_value());
    const std::string tail = "\nCode: 1\nMessage: NO SUCH COLUMN: WIN_HEIGHT";
    EXPECT_EQ(warnings(), (std::vector<std::string>{"warning: Warning:  Could Not Connect to Local Cache (4) ..." + tail,
                                       "warning: Warning:  Could Not Connect to Local Cache (7) ..." + tail}));
}

TEST_F(ServicesCache, FileThatIsNoDatabaseIsSetAsideAndMadeAnew) {
    QByteArray noise(3000, '\0');
    quint32 x = 12345;
    for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
    const QString aside = path + ".corrupt";
    QFile::remove(aside);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(noise);
    }

    // Every operation works from the first one on; only the first says anything.
    mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition("Main");
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 600, 1100, 50, 60, 100);
    EXPECT_EQ(*mCodeBaseCsh::SQL_f_Cache_FetchAllWindowSettings(),
              (std::vector<WindowRecord>{{"Main", 600, 1100, 50, 60, 100}}));
    EXPECT_EQ(warnings(), std::vector<std::string>{"warning: Warning:  The Local Cache Could Not be Read and has been "
                                                   "Set Aside ...\n" + aside.toStdString() +
                                                   "\nA New Local Cache is Made: " + path.toStdString()});
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), noise) << "the old file is kept as it was";
    kept.close();
    QFile::remove(aside);
}

} // namespace
