// Which links a save follows: none that lets another user choose where it lands.
#include "platform/files/CheckedFile.h"
#include "platform/files/LinkWalk.h"
#include "support/PrintQString.h"
#include "support/SaveTargets.h"
#include "KilledSaveChild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uid_t kRoot = 0;
constexpr uid_t kNobody = 65534;
constexpr uid_t kThird = 12345;   // a user who is neither the saver nor the folder's owner

// Who owns a link, said from the saver's side.
enum class Who { Saver, FolderOwner, Third };

struct Link {
    const char* name;   // in the shared folder
    const char* to;
    Who owner;
};

struct LinkCase {
    const char* what;
    bool sticky;               // the shared folder: 1777 (as /tmp) or 0777
    std::vector<Link> links;
    const char* saved;         // the path saved, in the shared folder
    bool targetExists;         // dest/t.csv before the save
    bool followed;             // else refused with "Permission denied"
};

const std::vector<LinkCase> kLinkCases = {
    {"sticky: another user's link", true, {{"r.csv", "../dest/t.csv", Who::Third}}, "r.csv", true, false},
    {"sticky: another user's link to a new file", true, {{"r.csv", "../dest/t.csv", Who::Third}}, "r.csv", false,
     false},
    {"sticky: the folder owner's link", true, {{"r.csv", "../dest/t.csv", Who::FolderOwner}}, "r.csv", true, true},
    {"sticky: the saver's link", true, {{"r.csv", "../dest/t.csv", Who::Saver}}, "r.csv", true, true},
    {"sticky: the saver's link to a new file", true, {{"r.csv", "../dest/t.csv", Who::Saver}}, "r.csv", false,
     true},
    {"sticky: the saver's link to another user's link", true,
     {{"r.csv", "s.csv", Who::Saver}, {"s.csv", "../dest/t.csv", Who::Third}}, "r.csv", true, false},
    {"sticky: another user's link on a folder on the way", true, {{"d", "../dest", Who::Third}}, "d/t.csv", true,
     false},
    {"sticky: the saver's link on a folder on the way", true, {{"d", "../dest", Who::Saver}}, "d/t.csv", true, true},
    {"open: another user's link", false, {{"r.csv", "../dest/t.csv", Who::Third}}, "r.csv", true, true},
    {"open: another user's link to a new file", false, {{"r.csv", "../dest/t.csv", Who::Third}}, "r.csv", false,
     false},
    {"open: the folder owner's link to a new file", false, {{"r.csv", "../dest/t.csv", Who::FolderOwner}},
     "r.csv", false, false},
    {"open: the saver's link to a new file", false, {{"r.csv", "../dest/t.csv", Who::Saver}}, "r.csv", false, true},
    {"open: the saver's link to another user's link to a new file", false,
     {{"r.csv", "s.csv", Who::Saver}, {"s.csv", "../dest/t.csv", Who::Third}}, "r.csv", false, false},
    {"open: another user's link to the saver's link to a new file", false,
     {{"r.csv", "s.csv", Who::Third}, {"s.csv", "../dest/t.csv", Who::Saver}}, "r.csv", false, false},
    {"open: a chain of other users' links to a file", false,
     {{"r.csv", "s.csv", Who::Third}, {"s.csv", "../dest/t.csv", Who::FolderOwner}}, "r.csv", true, true},
};

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString linkTarget(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    char to[4096];
    const ssize_t n = ::readlink(name.constData(), to, sizeof to);
    return n < 0 ? QStringLiteral("<no link>") : QString::fromUtf8(to, n);
}

bool own(const QString& path, uid_t owner, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    return ::chown(name.constData(), owner, owner) == 0 && ::chmod(name.constData(), mode) == 0;
}

// Saves through the checked writer as `saver`: this process for root, a child for anyone else.
// What it wrote (`written`), and the error string, empty when it saved.
QString saveAs(uid_t saver, const QString& path, QByteArray& written) {
    if (saver == ::geteuid()) {
        written = "NEW";
        platform::CheckedFile file(path);
        const bool saved = file.open(QIODevice::WriteOnly) && file.write(written) == 3 && file.commit();
        return saved ? QString() : file.errorString();
    }
    written = QByteArray(300000, 'n');
    const Child child = runKilledSave(path, "none", false, saver);
    if (exitedWith(child.status, 0)) return {};
    return exitedWith(child.status, 1) ? QString::fromLocal8Bit(child.said.c_str())
                                       : QStringLiteral("<helper status %1>").arg(child.status);
}

class CheckedFileLinks : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "only root can make links that other users own";
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(own(dir.path(), kRoot, 0755));
    }

    QTemporaryDir dir;
};

} // namespace

// The rule the kernel applies to links in sticky folders everyone may write, whatever its own
// setting; and no link of another user's makes a new file. Every link of a chain, and a link on a
// folder on the way, is held to it. A refusal leaves every link as it was and makes nothing.
TEST_F(CheckedFileLinks, ALinkIsFollowedOnlyWhereNoOtherUserChoseItsEnd) {
    for (const uid_t saver : {kRoot, kNobody}) {
        const uid_t folderOwner = saver == kRoot ? kNobody : kRoot;
        for (const LinkCase& c : kLinkCases) {
            SCOPED_TRACE(QStringLiteral("%1, saved by %2").arg(QLatin1String(c.what)).arg(saver).toStdString());
            QTemporaryDir scene(dir.filePath(QStringLiteral("scene-XXXXXX")));
            ASSERT_TRUE(own(scene.path(), kRoot, 0755));
            const QDir at(scene.path());
            ASSERT_TRUE(at.mkdir("shared") && at.mkdir("dest"));
            ASSERT_TRUE(own(at.filePath("shared"), folderOwner, c.sticky ? 01777 : 0777));
            ASSERT_TRUE(own(at.filePath("dest"), saver, 0755));
            const QString target = at.filePath("dest/t.csv");
            if (c.targetExists) {
                QFile f(target);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("OLD") == 3);
                f.close();
                ASSERT_TRUE(own(target, saver, 0644));
            }
            for (const Link& link : c.links) {
                const uid_t owner = link.owner == Who::Saver         ? saver
                                    : link.owner == Who::FolderOwner ? folderOwner
                                                                     : kThird;
                ASSERT_TRUE(makeLinkOwnedBy(link.to, at.filePath(QStringLiteral("shared/") + link.name), owner));
            }

            QByteArray written;
            const QString error = saveAs(saver, at.filePath(QStringLiteral("shared/") + c.saved), written);
            EXPECT_EQ(error, c.followed ? QString() : qt_error_string(EACCES));
            EXPECT_EQ(contents(target), c.followed ? written : c.targetExists ? QByteArray("OLD") : "<missing>");
            EXPECT_EQ(QDir(at.filePath("dest")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      c.followed || c.targetExists ? QStringList{"t.csv"} : QStringList{});
            for (const Link& link : c.links)
                EXPECT_EQ(linkTarget(at.filePath(QStringLiteral("shared/") + link.name)), QLatin1String(link.to));
        }
    }
}

// A link is read through the descriptor it was looked at by: one swapped in after the look does
// not take the save elsewhere.
TEST_F(CheckedFileLinks, ALinkSwappedInAfterTheLookDoesNotRedirectTheSave) {
    const QDir at(dir.path());
    ASSERT_TRUE(at.mkdir("shared") && at.mkdir("dest") && at.mkdir("rootonly"));
    ASSERT_TRUE(own(at.filePath("shared"), kRoot, 01777));
    ASSERT_TRUE(own(at.filePath("rootonly"), kRoot, 0700));
    const QString conf = at.filePath("rootonly/conf");
    {
        QFile f(conf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("ROOT-ONLY") == 9);
    }
    const QString report = at.filePath("shared/report.csv");
    ASSERT_TRUE(makeLinkOwnedBy("../dest/report.csv", report, kRoot));
    // Another user's link to the root-only file, ready to be renamed over the looked-at one.
    ASSERT_TRUE(makeLinkOwnedBy(conf, at.filePath("shared/planted"), kNobody));
    std::vector<QByteArray> looked;
    platform::setLinkLookedAtForTests([&](const QByteArray& link) {
        looked.push_back(link);
        if (looked.size() == 1) ::rename(QFile::encodeName(at.filePath("shared/planted")).constData(),
                                         QFile::encodeName(report).constData());
    });
    QByteArray written;
    const QString error = saveAs(kRoot, report, written);
    platform::setLinkLookedAtForTests(nullptr);

    EXPECT_EQ(error, QString());
    EXPECT_EQ(looked.size(), 1u);
    EXPECT_EQ(contents(at.filePath("dest/report.csv")), "NEW");
    EXPECT_EQ(contents(conf), "ROOT-ONLY");
    EXPECT_EQ(linkTarget(report), conf) << "the planted link is where it was put";
}
