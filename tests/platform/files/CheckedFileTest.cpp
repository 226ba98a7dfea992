// The checked file writer: the new file replaces the old one only when it reached the disk whole.
#include "platform/files/CheckedFile.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/ScratchFiles.h"
#include "support/FileFaults.h"
#include "support/PrintQString.h"
#include "support/SaveTargets.h"
#include "KilledSaveChild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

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

    // The steps of a save of "NEW" onto the target in two writes, those in `failing` failing with
    // `error` as the system would: each as "step, files in the folder, old or new in the target's
    // place".
    QStringList stepsOfASave(const std::set<platform::FileStep>& failing, int error) const {
        QStringList steps;
        InjectFileFault record([&](platform::FileStep step, qint64) {
            steps << QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(kFileStepNames[int(step)]))
                         .arg(files().size())
                         .arg(read(target) == "NEW" ? "new" : "old");
            return failing.count(step) ? error : 0;
        });
        platform::CheckedFile file(target);
        const bool saved =
            file.open(QIODevice::WriteOnly) && file.write("NE") == 2 && file.write("W") == 1 && file.commit();
        if (!saved) steps << "failed: " + file.errorString();
        return steps;
    }

    QTemporaryDir dir;
    QString target;
};

// Saves `bytes` in one write; the error string, empty when it was saved.
QString save(const QString& path, const QByteArray& bytes) {
    platform::CheckedFile file(path);
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    return saved ? QString() : file.errorString();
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
                    EXPECT_EQ(file.errorString(), failure.reason);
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
            SCOPED_TRACE(std::string(named ? "named, " : "unnamed, ") + kFileStepNames[int(at)]);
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
    const struct {
        QString path;
        int error;
    } cases[] = {{dir.filePath(QStringLiteral("no/such/folder/f.csv")), ENOENT}, {dir.path(), EISDIR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        platform::CheckedFile file(c.path);
        EXPECT_FALSE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.errorString(), qt_error_string(c.error));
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
        mode_t mode;
    } cases[] = {{"the system allows both", 0, 12345, 0640},
                 {"set-id bits, which a change of owner clears", 0, 12345, 06750},
                 {"the owner may not be given", EPERM, ::geteuid(), 0640}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chown(path.constData(), 12345, 23456), 0);
        ASSERT_EQ(::chmod(path.constData(), c.mode), 0);
        InjectFileFault fault([&](platform::FileStep step, qint64) { return step == platform::FileStep::Owner ? c.ownerFault : 0; });
        EXPECT_EQ(save(target, "NEW"), QString());
        struct stat st;
        ASSERT_EQ(::stat(path.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, 23456u);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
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
         {"create 1 old", "proc 1 old", "write 1 old", "write 1 old", "owner 1 old", "sync 1 old", "link 1 old",
          "replace 2 old", "folder-sync 1 new"}},
        {"named", EOPNOTSUPP,
         {"create 1 old", "write 2 old", "write 2 old", "owner 2 old", "sync 2 old", "replace 2 old",
          "folder-sync 1 new"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stepsOfASave({platform::FileStep::Create}, c.createFault), c.steps);
        EXPECT_EQ(read(target), "NEW");
        ASSERT_TRUE(QFile::remove(target));
        ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly));
    }
}

// The way the new file gets its name at the end is chosen as it is made: unnamed while /proc can
// name it; without /proc, named at once through its descriptor, or, where the system will not link
// a descriptor either, made with a name. The save lands each way and leaves nothing.
TEST_F(CheckedFile, TheWayToNameTheNewFileIsChosenWhereItWorks) {
    using platform::FileStep;
    struct Case {
        const char* name;
        std::set<FileStep> failing;   // with ENOENT, as the system fails without them
        QStringList steps;
    } cases[] = {
        {"no /proc", {FileStep::Proc},
         {"create 1 old", "proc 1 old", "link 1 old", "write 2 old", "write 2 old", "owner 2 old", "sync 2 old",
          "replace 2 old", "folder-sync 1 new"}},
        {"neither /proc nor descriptor links", {FileStep::Proc, FileStep::Link},
         {"create 1 old", "proc 1 old", "link 1 old", "write 2 old", "write 2 old", "owner 2 old", "sync 2 old",
          "replace 2 old", "folder-sync 1 new"}},
        {"/proc without descriptor links", {FileStep::Link},
         {"create 1 old", "proc 1 old", "write 1 old", "write 1 old", "owner 1 old", "sync 1 old", "link 1 old",
          "proc 1 old", "replace 2 old", "folder-sync 1 new"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(save(target, "OLD DATA"), QString());
        EXPECT_EQ(stepsOfASave(c.failing, ENOENT), c.steps);
        EXPECT_EQ(read(target), "NEW");
        EXPECT_EQ(files(), QStringList{"old.csv"});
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
        EXPECT_EQ(file.errorString(), qt_error_string(EISDIR));
        EXPECT_TRUE(QFileInfo(target).isDir());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"old.csv"});
        EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"inside"});
    }
}

namespace {

mode_t modeOf(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// An extended attribute's value, or "<none>".
std::string attribute(const QByteArray& path, const char* name) {
    std::string value(4096, '\0');
    const ssize_t n = ::lgetxattr(path.constData(), name, value.data(), value.size());
    return n < 0 ? std::string("<none>") : value.substr(0, static_cast<std::size_t>(n));
}

// The id of an ACL entry that names no user or group.
constexpr std::uint32_t kNoId = 0xffffffff;

// An ACL (access or a folder's default) as the system stores it: a version, then a tag,
// permissions and an id per entry.
std::string aclValue(std::initializer_list<std::tuple<std::uint16_t, std::uint16_t, std::uint32_t>> entries) {
    std::string value;
    const auto put = [&](auto number) {
        const auto little = qToLittleEndian(number);
        value.append(reinterpret_cast<const char*>(&little), sizeof little);
    };
    put(std::uint32_t{2});
    for (const auto& [tag, permissions, id] : entries) {
        put(tag);
        put(permissions);
        put(id);
    }
    return value;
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
        {"create", false, false, 0}, {"proc", false, false, 0},    {"write", false, false, 0},
        {"owner", false, false, 0},  {"sync", false, false, 0},    {"link", false, false, 0},
        {"replace", false, false, 1}, {"folder-sync", false, true, 0},
        {"create", true, false, 0},  {"write", true, false, 1},    {"owner", true, false, 1},
        {"sync", true, false, 1},    {"replace", true, false, 1},  {"folder-sync", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.named ? "named, killed at " : "unnamed, killed at ") + c.step);
        ASSERT_EQ(save(target, "OLD DATA"), QString());
        const int status = runKilledSave(target, c.step, c.named).status;
        ASSERT_TRUE(killed(status)) << status;
        EXPECT_EQ(read(target), c.replaced ? complete : QByteArray("OLD DATA"));
        EXPECT_EQ(files().size(), expected.size() + c.left) << files().join(u' ').toStdString();

        EXPECT_EQ(save(target, "NEXT"), QString());
        EXPECT_EQ(files(), expected);
    }
}

// On a file system without unnamed files a killed save's leftover takes room on the disk. It goes
// before the new file is made, so a disk with room for the new file beside the old one takes it.
TEST_F(CheckedFile, ALeftoverGoesBeforeTheNewFileTakesRoom) {
    using platform::FileStep;
    const QByteArray contents(150000, 'n');
    const auto bytesInFolder = [&] {
        qint64 bytes = 0;
        for (const QString& name : files()) bytes += QFileInfo(dir.filePath(name)).size();
        return bytes;
    };
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        ASSERT_EQ(save(target, "OLD DATA"), QString());
        ASSERT_TRUE(killed(runKilledSave(target, "write", true).status));
        ASSERT_EQ(files().size(), 2);   // 100,000 bytes beside the target
        const qint64 disk = 8 + contents.size() + 1000;
        InjectFileFault smallDisk([&](FileStep step, qint64 offset) {
            if (step == FileStep::Write && bytesInFolder() + contents.size() - offset > disk) return ENOSPC;
            return named ? namedFilesOnly(step) : 0;
        });
        EXPECT_EQ(save(target, contents), QString());
        EXPECT_EQ(read(target), contents);
        EXPECT_EQ(files(), QStringList{"old.csv"});
    }
}

// A user's own file that only they may write, saved by that user on a file system without unnamed
// files: what a save killed while it writes, or once the new file has the old one's mode, leaves,
// that user's next save removes.
TEST_F(CheckedFile, ALeftoverOfAFileItsUserMayOnlyWriteIsRemovedToo) {
    const uid_t user = unprivilegedUser();
    const QByteArray path = QFile::encodeName(target);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    ASSERT_TRUE(giveToUnprivilegedUser(path));
    ASSERT_EQ(::chmod(path.constData(), 0200), 0);
    for (const char* step : {"write", "sync"}) {
        SCOPED_TRACE(std::string("killed at ") + step);
        const int status = runKilledSave(target, step, true, user).status;
        ASSERT_TRUE(killed(status)) << status;
        ASSERT_EQ(files().size(), 2);
        const Child next = runKilledSave(target, "none", true, user);
        EXPECT_TRUE(exitedWith(next.status, 0)) << next.status << " " << next.said;
        EXPECT_EQ(files(), QStringList{"old.csv"});
        EXPECT_EQ(modeOf(path), 0200u);
        EXPECT_EQ(QFileInfo(target).ownerId(), user);
    }
}

// A user's own read-only file in a folder anyone may write: the folder would let a new file take
// its place, but the save is refused with the system's reason, and the file stays.
TEST_F(CheckedFile, AFileItsUserMayNotWriteIsRefused) {
    const QByteArray path = QFile::encodeName(target);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    ASSERT_TRUE(giveToUnprivilegedUser(path));
    ASSERT_EQ(::chmod(path.constData(), 0444), 0);
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        const Child child = runKilledSave(target, "none", named, unprivilegedUser());
        EXPECT_TRUE(exitedWith(child.status, 1)) << child.status;
        EXPECT_EQ(child.said, qt_error_string(EACCES).toStdString());
        EXPECT_EQ(read(target), "OLD DATA");
        EXPECT_EQ(modeOf(path), 0444u);
        EXPECT_EQ(files(), QStringList{"old.csv"});
    }
}

// The clean-up takes only what a dead writer of this user left: not a file another user owns, not
// the file of a save still running.
TEST_F(CheckedFile, TheCleanUpLeavesWhatIsNotALeftover) {
    const int status = runKilledSave(target, "write", true).status;
    ASSERT_TRUE(killed(status)) << status;
    QStringList leftovers = files();
    leftovers.removeAll(QStringLiteral("old.csv"));
    ASSERT_EQ(leftovers.size(), 1);
    const QByteArray leftover = QFile::encodeName(dir.filePath(leftovers[0]));
    if (::chown(leftover.constData(), 12345, 23456) == 0) {
        EXPECT_EQ(save(target, "NEW"), QString());
        EXPECT_EQ(files().size(), 2);
        ASSERT_EQ(::chown(leftover.constData(), ::geteuid(), ::getegid()), 0);
    }

    // A running save's file, named from the start or as it was made (one of this process here;
    // another's is held the same way).
    using platform::FileStep;
    const std::pair<const char*, FileStep> ways[] = {{"named", FileStep::Create},
                                                     {"linked at once", FileStep::Proc}};
    for (const auto& [way, without] : ways) {
        SCOPED_TRACE(way);
        InjectFileFault fault([without = without](FileStep step, qint64) {
            return step != without ? 0 : step == FileStep::Create ? EOPNOTSUPP : ENOENT;
        });
        const QString runningPath = dir.filePath(QStringLiteral("running.csv"));
        platform::CheckedFile running(runningPath);
        ASSERT_TRUE(running.open(QIODevice::WriteOnly));   // takes the leftover
        running.write("RUNNING");
        EXPECT_EQ(save(target, "NEW"), QString());
        EXPECT_EQ(files().size(), 2);
        EXPECT_TRUE(running.commit());
        EXPECT_EQ(read(runningPath), "RUNNING");
        EXPECT_EQ(files(), (QStringList{"old.csv", "running.csv"}));
        ASSERT_TRUE(QFile::remove(runningPath));
    }
}

// A save killed while another runs leaves a file that the one still running removes as it ends.
TEST_F(CheckedFile, ALeftoverMadeWhileASaveRunsGoesAsItEnds) {
    platform::CheckedFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("NEW");
    const int status = runKilledSave(dir.filePath(QStringLiteral("other.csv")), "write", true).status;
    ASSERT_TRUE(killed(status)) << status;
    ASSERT_EQ(files().size(), 2);
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(files(), QStringList{"old.csv"});
}

// A name of the pattern on what no save leaves: a file with a second name, a FIFO, a folder, a
// link. Each stays as it was.
TEST_F(CheckedFile, TheCleanUpLeavesLookAlikesAsTheyAre) {
    const QByteArray other = QFile::encodeName(dir.filePath(QStringLiteral("other.csv")));
    ASSERT_EQ(save(QFile::decodeName(other), "another program's"), QString());
    const auto lookAlike = [&] {
        return QFile::encodeName(dir.filePath(QString::fromStdString(platform::scratch::newName())));
    };
    ASSERT_EQ(::link(other.constData(), lookAlike().constData()), 0);
    ASSERT_EQ(::mkfifo(lookAlike().constData(), 0600), 0);
    ASSERT_EQ(::mkdir(lookAlike().constData(), 0700), 0);
    ASSERT_EQ(::symlink("other.csv", lookAlike().constData()), 0);
    const auto picture = [&] {
        QStringList lines = folderPicture(dir.path());
        lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("old.csv ")); });
        return lines;
    };
    const QStringList before = picture();
    ASSERT_EQ(before.size(), 5);
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        std::unique_ptr<NamedFilesOnly> namedOnly(named ? new NamedFilesOnly : nullptr);
        EXPECT_EQ(save(target, "NEW"), QString());
        EXPECT_EQ(picture(), before);
    }
}

// The new file takes the old one's whole mode, set-id and sticky bits too, and its extended
// attributes, ACLs among them. While it is written, only its writer may read it.
TEST_F(CheckedFile, AReplaceKeepsTheWholeModeAndTheExtendedAttributes) {
    using platform::FileStep;
    const QByteArray path = QFile::encodeName(target);
    for (const bool named : {false, true}) {
        for (const mode_t mode : {02750, 04755, 06711, 01644, 0604}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(named ? "named" : "unnamed").arg(mode, 4, 8).toStdString());
            ASSERT_EQ(::chmod(path.constData(), mode), 0);
            QList<mode_t> whileWritten;
            InjectFileFault fault([&](FileStep step, qint64) {
                if (step == FileStep::Write)
                    for (const QString& name : files())
                        if (name != "old.csv") whileWritten << modeOf(QFile::encodeName(dir.filePath(name)));
                return named ? namedFilesOnly(step) : 0;
            });
            EXPECT_EQ(save(target, "NEW"), QString());
            EXPECT_EQ(modeOf(path), mode);
            EXPECT_EQ(whileWritten, named ? QList<mode_t>{0600} : QList<mode_t>{});
        }
    }

    if (::setxattr(path.constData(), "user.tag", "kept", 4, 0) != 0) {
        ASSERT_EQ(errno, ENOTSUP);
        GTEST_SKIP() << "the file system under " << dir.path().toStdString() << " has no user attributes";
    }
    ASSERT_EQ(::chmod(path.constData(), 02750), 0);
    // Owner rwx, user 12345 r--, group r-x, mask r-x, others ---.
    const std::string acl =
        aclValue({{0x01, 7, kNoId}, {0x02, 4, 12345}, {0x04, 5, kNoId}, {0x10, 5, kNoId}, {0x20, 0, kNoId}});
    if (::setxattr(path.constData(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
        ASSERT_EQ(errno, ENOTSUP);
        GTEST_SKIP() << "the file system under " << dir.path().toStdString() << " has no ACLs";
    }
    ASSERT_EQ(attribute(path, "system.posix_acl_access"), acl);
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        std::unique_ptr<NamedFilesOnly> namedOnly(named ? new NamedFilesOnly : nullptr);
        EXPECT_EQ(save(target, "NEW"), QString());
        EXPECT_EQ(attribute(path, "user.tag"), "kept");
        EXPECT_EQ(attribute(path, "system.posix_acl_access"), acl);
        EXPECT_EQ(modeOf(path), 02750u);
    }
}

// An attribute the saving user may not set (a file capability: only root gives one) is not copied,
// and the save lands all the same.
TEST_F(CheckedFile, AnAttributeTheUserMayNotSetDoesNotFailTheSave) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give the old file a capability";
    const QByteArray path = QFile::encodeName(target);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    // Revision 2, one capability permitted.
    const std::uint32_t capability[5] = {qToLittleEndian(0x02000000u), qToLittleEndian(1u << 10), 0, 0, 0};
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        ASSERT_EQ(save(target, "OLD DATA"), QString());
        ASSERT_TRUE(giveToUnprivilegedUser(path));   // which drops a capability
        ASSERT_EQ(::chmod(path.constData(), 0644), 0);
        if (::setxattr(path.constData(), "user.tag", "kept", 4, 0) != 0) {
            ASSERT_EQ(errno, ENOTSUP);
            GTEST_SKIP() << "the file system under " << dir.path().toStdString() << " has no user attributes";
        }
        ASSERT_EQ(::setxattr(path.constData(), "security.capability", capability, sizeof capability, 0), 0);
        const Child child = runKilledSave(target, "none", named, unprivilegedUser());
        EXPECT_TRUE(exitedWith(child.status, 0)) << child.status << " " << child.said;
        EXPECT_EQ(read(target), QByteArray(300000, 'n'));
        EXPECT_EQ(attribute(path, "user.tag"), "kept");
        EXPECT_EQ(attribute(path, "security.capability"), "<none>");
        EXPECT_EQ(files(), QStringList{"old.csv"});
    }
}

// A file made in a folder with a default ACL takes that ACL, as every new file does. A file that
// replaces an old one has exactly the old one's: the folder's ACL, which would let the user it
// names read what the old file's mode kept from them, does not stay.
TEST_F(CheckedFile, AReplacedFileKeepsNoACLOfItsFolder) {
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray path = QFile::encodeName(target);
    const QString fresh = dir.filePath(QStringLiteral("new.csv"));
    // Owner rwx, nobody r--, group r-x, mask r-x, others ---.
    const std::string folderDefault =
        aclValue({{0x01, 7, kNoId}, {0x02, 4, 65534}, {0x04, 5, kNoId}, {0x10, 5, kNoId}, {0x20, 0, kNoId}});
    if (::setxattr(folder.constData(), "system.posix_acl_default", folderDefault.data(), folderDefault.size(), 0) != 0) {
        ASSERT_EQ(errno, ENOTSUP);
        GTEST_SKIP() << "the file system under " << dir.path().toStdString() << " has no ACLs";
    }
    // What a new file (made with mode 0666) takes from it: owner rw-, mask r--, the rest as it is.
    const std::string inherited =
        aclValue({{0x01, 6, kNoId}, {0x02, 4, 65534}, {0x04, 5, kNoId}, {0x10, 4, kNoId}, {0x20, 0, kNoId}});
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        std::unique_ptr<NamedFilesOnly> namedOnly(named ? new NamedFilesOnly : nullptr);
        if (::removexattr(path.constData(), "system.posix_acl_access") != 0) {
            ASSERT_EQ(errno, ENODATA);
        }
        ASSERT_EQ(::chmod(path.constData(), 0640), 0);
        EXPECT_EQ(save(target, "NEW"), QString());
        EXPECT_EQ(read(target), "NEW");
        EXPECT_EQ(attribute(path, "system.posix_acl_access"), "<none>");
        EXPECT_EQ(modeOf(path), 0640u);

        EXPECT_EQ(save(fresh, "NEW"), QString());
        EXPECT_EQ(attribute(QFile::encodeName(fresh), "system.posix_acl_access"), inherited);
        EXPECT_EQ(modeOf(QFile::encodeName(fresh)), 0640u);
        ASSERT_TRUE(QFile::remove(fresh));
    }
}
