// The checked file writer: the new file replaces the old one only when it reached the disk whole.
#include "platform/CheckedFile.h"
#include "support/FileFaults.h"
#include "support/PrintQString.h"
#include "support/SaveTargets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace {

class CheckedFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath(QStringLiteral("old.csv"));
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("OLD DATA");
    }

    QByteArray read(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir dir;
    QString target;
};

const char* const kStepNames[] = {"create", "owner", "write", "sync", "link", "replace", "folder-sync"};

// Saves `bytes` in one write; the error string, empty when it was saved.
QString save(const QString& path, const QByteArray& bytes) {
    platform::CheckedFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return {};
    return file.errorString().isEmpty() ? QStringLiteral("<no reason>") : file.errorString();
}

// As on a file system without unnamed files, while the object lives.
struct NamedFilesOnly : InjectFileFault {
    NamedFilesOnly() : InjectFileFault([](platform::FileStep step, qint64) { return namedFilesOnly(step); }) {}
};

// Small and large contents: a small file once went unchecked while a large one failed correctly.
const QByteArray kContents[] = {QByteArray("a,b,\r1,2,\r"), QByteArray(100000, 'x')};

} // namespace

TEST_F(CheckedFile, ReplacesTheOldFileKeepingItsPermissions) {
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    platform::CheckedFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write("NEW"), 3);
    EXPECT_EQ(read(target), "OLD DATA");   // nothing shows before the commit
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(read(target), "NEW");
    const auto modeBits = QFile::Permissions::fromInt(0x7077);   // owner, group and others, not the user running
    EXPECT_EQ(QFile::permissions(target) & modeBits, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(files(), QStringList{"old.csv"});
}

TEST_F(CheckedFile, WritesThroughASymbolicLink) {
    const QString link = dir.filePath(QStringLiteral("link.csv"));
    ASSERT_TRUE(QFile::link(target, link));
    platform::CheckedFile file(link);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("NEW");
    ASSERT_TRUE(file.commit());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(read(target), "NEW");
}

TEST_F(CheckedFile, AnyFailureKeepsTheOldFileAndSaysWhy) {
    for (const bool named : {false, true})
        for (const WriteFailure& failure : writeFailures(named))
            for (const QByteArray& contents : kContents) {
                SCOPED_TRACE(failure.name + ", " + std::to_string(contents.size()) + " bytes" + (named ? ", named" : ""));
                failure.apply([&] {
                    platform::CheckedFile file(target);
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    const bool written = file.write(contents) == contents.size();
                    EXPECT_FALSE(written && file.commit());
                    EXPECT_FALSE(file.errorString().isEmpty());
                });
                EXPECT_EQ(read(target), "OLD DATA");
                EXPECT_EQ(files(), QStringList{"old.csv"});
            }
    // The reason is the system's.
    InjectFileFault full([](platform::FileStep step, qint64) { return step == platform::FileStep::Write ? ENOSPC : 0; });
    platform::CheckedFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write("x"), -1);
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.errorString(), qt_error_string(ENOSPC));
}

TEST_F(CheckedFile, AStepThatThrowsOrACancelLeavesNothingBehind) {
    {
        InjectFileFault fault([](platform::FileStep step, qint64) -> int {
            if (step == platform::FileStep::Write) throw std::runtime_error("disk gone");
            return 0;
        });
        platform::CheckedFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_THROW(file.write("NEW"), std::runtime_error);
    }
    // In the slow part of the commit, the new file named for the replace or not.
    for (const bool named : {false, true})
        for (const platform::FileStep at : {platform::FileStep::Sync, platform::FileStep::Link, platform::FileStep::Replace}) {
            if (named && at == platform::FileStep::Link) continue;   // a named file is not linked
            SCOPED_TRACE(std::string(named ? "named, " : "unnamed, ") + kStepNames[int(at)]);
            InjectFileFault fault([=](platform::FileStep step, qint64) -> int {
                if (step == at) throw std::runtime_error("disk gone");
                return named ? namedFilesOnly(step) : 0;
            });
            platform::CheckedFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("NEW");
            EXPECT_THROW(file.commit(), std::runtime_error);
            EXPECT_EQ(read(target), "OLD DATA");
            EXPECT_EQ(files(), QStringList{"old.csv"});
        }
    {
        platform::CheckedFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("NEW");
        file.cancel();
        EXPECT_FALSE(file.commit());
    }
    {
        platform::CheckedFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("NEW");
    }   // never committed
    EXPECT_EQ(read(target), "OLD DATA");
    EXPECT_EQ(files(), QStringList{"old.csv"});
}

TEST_F(CheckedFile, TheSlowPartRunsWhereTheCallerSays) {
    platform::CheckedFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("NEW");
    int runs = 0;
    EXPECT_TRUE(file.commit([&](const std::function<void()>& slow) {
        ++runs;
        EXPECT_EQ(read(target), "OLD DATA");
        slow();
    }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(read(target), "NEW");
}

TEST_F(CheckedFile, PlacesThatCannotBeWrittenAreRefusedAtOpen) {
    for (const QString& path : {dir.filePath(QStringLiteral("no/such/folder/f.csv")), dir.path()}) {
        platform::CheckedFile file(path);
        EXPECT_FALSE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        EXPECT_FALSE(file.errorString().isEmpty());
    }
    EXPECT_EQ(files(), QStringList{"old.csv"});
}

TEST_F(CheckedFile, WritesThroughEveryLinkToTheFileTheyFinallyName) {
    const std::vector<LinkedTarget> targets = linkedTargets(dir.path());
    ASSERT_FALSE(targets.empty());
    for (const LinkedTarget& t : targets) {
        SCOPED_TRACE(t.name);
        const QStringList links = folderPicture(dir.filePath(QStringLiteral("links")));
        EXPECT_EQ(save(t.path, "NEW"), QString());
        EXPECT_EQ(read(t.written), "NEW");
        EXPECT_EQ(folderPicture(dir.filePath(QStringLiteral("links"))), links);
        EXPECT_EQ(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden).size(),
                  t.name == "chain of links" ? 1 : 2);
    }
}

// Refused as the open begins, with the reason, before anything is made or opened there: a FIFO
// that was opened would wait for a reader.
TEST_F(CheckedFile, TargetsThatAreNotRegularFilesAreRefusedAndLeftAsTheyWere) {
    for (const RefusedTarget& t : refusedTargets(dir.path())) {
        SCOPED_TRACE(t.name);
        const QStringList before = folderPicture(dir.path());
        platform::CheckedFile file(t.path);
        EXPECT_FALSE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.errorString(), t.reason);
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(folderPicture(dir.path()), before);
    }
}

TEST_F(CheckedFile, KeepsTheOwnerAndGroupAsFarAsTheSystemAllows) {
    const QByteArray path = QFile::encodeName(target);
    if (::chown(path.constData(), 12345, 23456) != 0) GTEST_SKIP() << "this user may not give files away";
    struct Case {
        const char* name;
        int ownerFault;
        uid_t owner;
    } cases[] = {{"the system allows both", 0, 12345}, {"the owner may not be given", EPERM, ::geteuid()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chown(path.constData(), 12345, 23456), 0);
        ASSERT_EQ(::chmod(path.constData(), 0640), 0);
        InjectFileFault fault([&](platform::FileStep step, qint64) { return step == platform::FileStep::Owner ? c.ownerFault : 0; });
        EXPECT_EQ(save(target, "NEW"), QString());
        struct stat st;
        ASSERT_EQ(::stat(path.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, 23456u);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(read(target), "NEW");
    }
}

// The new file's name never grows from the target's, so a name as long as the system takes is
// saved as any other, a new one or an old one, on any file system.
TEST_F(CheckedFile, EveryNameTheSystemTakesCanBeSaved) {
    const long longest = ::pathconf(QFile::encodeName(dir.path()).constData(), _PC_NAME_MAX);
    ASSERT_GT(longest, 4);
    const QString name = QString(longest - 4, u'n') + ".csv";
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        std::unique_ptr<NamedFilesOnly> namedOnly(named ? new NamedFilesOnly : nullptr);
        QFile::remove(dir.filePath(name));
        EXPECT_EQ(save(dir.filePath(name), "FIRST"), QString());
        EXPECT_EQ(save(dir.filePath(name), "SECOND"), QString());
        EXPECT_EQ(read(dir.filePath(name)), "SECOND");
        EXPECT_EQ(files(), (QStringList{name, "old.csv"}));
    }
    EXPECT_EQ(save(dir.filePath(name + "x"), "x"), qt_error_string(ENAMETOOLONG));
}

// What the folder holds at each step: the new file has no name until it is to replace the old one
// (where the file system has unnamed files), and the folder is synced once the replace is done.
TEST_F(CheckedFile, TheFolderIsSyncedAfterTheReplace) {
    struct Case {
        const char* name;
        int createFault;
        QStringList steps;
    } cases[] = {
        {"unnamed", 0,
         {"create 1 old", "owner 1 old", "write 1 old", "write 1 old", "sync 1 old", "link 1 old", "replace 2 old",
          "folder-sync 1 new"}},
        {"named", EOPNOTSUPP,
         {"create 1 old", "owner 2 old", "write 2 old", "write 2 old", "sync 2 old", "replace 2 old",
          "folder-sync 1 new"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList steps;
        InjectFileFault record([&](platform::FileStep step, qint64) {
            steps << QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(kStepNames[int(step)]))
                         .arg(files().size())
                         .arg(read(target) == "NEW" ? "new" : "old");
            return step == platform::FileStep::Create ? c.createFault : 0;
        });
        platform::CheckedFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("NE");
        file.write("W");
        EXPECT_TRUE(file.commit());
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(read(target), "NEW");
        ASSERT_TRUE(QFile::remove(target));
        ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly));
    }
}

// The replace and the folder's sync answer for their failures, and a descriptor that cannot be
// linked as such is named through /proc.
TEST_F(CheckedFile, TheLastStepsAreCheckedToo) {
    struct Case {
        const char* name;
        platform::FileStep step;
        int error;
        QByteArray left;   // in the target's place after the commit
        bool saved;
    } cases[] = {
        {"the replace fails", platform::FileStep::Replace, EIO, "OLD DATA", false},
        {"the folder's sync fails: the new file is in place, not known to be on disk",
         platform::FileStep::FolderSync, EIO, "NEW", false},
        {"a file system that cannot sync folders", platform::FileStep::FolderSync, EINVAL, "NEW", true},
        {"no capability to link a descriptor", platform::FileStep::Link, ENOENT, "NEW", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(save(target, "OLD DATA"), QString());
        InjectFileFault fault([&](platform::FileStep step, qint64) { return step == c.step ? c.error : 0; });
        EXPECT_EQ(save(target, "NEW"), c.saved ? QString() : qt_error_string(c.error));
        EXPECT_EQ(read(target), c.left);
        EXPECT_EQ(files(), QStringList{"old.csv"});
    }
}

// The system itself refuses the replace: the target became a folder while the file was written.
TEST_F(CheckedFile, AReplaceTheSystemRefusesKeepsWhatIsThere) {
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        QDir(target).removeRecursively();
        QFile::remove(target);
        ASSERT_EQ(save(target, "OLD DATA"), QString());
        InjectFileFault swap([&](platform::FileStep step, qint64) {
            if (step == platform::FileStep::Write) {
                QFile::remove(target);
                QDir(dir.path()).mkpath(QStringLiteral("old.csv/inside"));
            }
            return named ? namedFilesOnly(step) : 0;
        });
        platform::CheckedFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("NEW");
        EXPECT_FALSE(file.commit());
        EXPECT_FALSE(file.errorString().isEmpty());
        EXPECT_TRUE(QFileInfo(target).isDir());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"old.csv"});
        EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"inside"});
    }
}

namespace {

// Runs the killed_save helper on `path`; its wait status.
int runKilledSave(const QString& path, const char* step, bool named) {
    const QByteArray file = QFile::encodeName(path);
    std::vector<char*> argv{const_cast<char*>(KILLED_SAVE), const_cast<char*>(file.constData()),
                            const_cast<char*>(step), const_cast<char*>(named ? "named" : "unnamed"), nullptr};
    pid_t pid;
    if (::posix_spawn(&pid, KILLED_SAVE, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = -1;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

// A save killed at any moment leaves the target whole (old, or new and complete) and beside it at
// most a file of its own, which the next save into the folder removes. A name that only looks like
// one is another program's: it stays.
TEST_F(CheckedFile, AKilledSaveLeavesNothingTheNextSaveDoesNotRemove) {
    const QStringList others = {".vx-abcdefgh-0000", ".vx-abcdefgh", ".vx-abcdefgh-12345", "old.csv.hs71k0"};
    for (const QString& other : others) ASSERT_EQ(save(dir.filePath(other), "another program's"), QString());
    QStringList expected = others + QStringList{"old.csv"};
    expected.sort();
    const QByteArray complete(300000, 'n');
    struct Case {
        const char* step;
        bool named;
        bool replaced;
        int left;   // files of its own beside the target
    } cases[] = {
        {"create", false, false, 0}, {"owner", false, false, 0}, {"write", false, false, 0},
        {"sync", false, false, 0},   {"link", false, false, 0},  {"replace", false, false, 1},
        {"folder-sync", false, true, 0},
        {"create", true, false, 0},  {"owner", true, false, 1},  {"write", true, false, 1},
        {"sync", true, false, 1},    {"replace", true, false, 1}, {"folder-sync", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.named ? "named, killed at " : "unnamed, killed at ") + c.step);
        ASSERT_EQ(save(target, "OLD DATA"), QString());
        const int status = runKilledSave(target, c.step, c.named);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        EXPECT_EQ(read(target), c.replaced ? complete : QByteArray("OLD DATA"));
        EXPECT_EQ(files().size(), expected.size() + c.left) << files().join(u' ').toStdString();

        EXPECT_EQ(save(target, "NEXT"), QString());
        EXPECT_EQ(files(), expected);
    }
}

// The clean-up takes only what a dead writer of this user left: not a file another user owns, not
// the file of a save still running.
TEST_F(CheckedFile, TheCleanUpLeavesWhatIsNotALeftover) {
    const int status = runKilledSave(target, "write", true);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    QStringList leftovers = files();
    leftovers.removeAll(QStringLiteral("old.csv"));
    ASSERT_EQ(leftovers.size(), 1);
    const QByteArray leftover = QFile::encodeName(dir.filePath(leftovers[0]));
    if (::chown(leftover.constData(), 12345, 23456) == 0) {
        EXPECT_EQ(save(target, "NEW"), QString());
        EXPECT_EQ(files().size(), 2);
        ASSERT_EQ(::chown(leftover.constData(), ::geteuid(), ::getegid()), 0);
    }

    // A running save's named file (one of this process here; another's is held the same way).
    NamedFilesOnly namedOnly;
    platform::CheckedFile running(dir.filePath(QStringLiteral("running.csv")));
    ASSERT_TRUE(running.open(QIODevice::WriteOnly));
    running.write("RUNNING");
    EXPECT_EQ(save(target, "NEW"), QString());   // takes the leftover only
    EXPECT_EQ(files().size(), 2);
    EXPECT_TRUE(running.commit());
    EXPECT_EQ(read(dir.filePath(QStringLiteral("running.csv"))), "RUNNING");
    EXPECT_EQ(files(), (QStringList{"old.csv", "running.csv"}));
}
