// The checked file writer: the new file replaces the old one only when it reached the disk whole.
#include "platform/CheckedFile.h"
#include "support/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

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
    for (const WriteFailure& failure : writeFailures())
        for (const QByteArray& contents : kContents) {
            SCOPED_TRACE(failure.name + ", " + std::to_string(contents.size()) + " bytes");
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
    InjectFileFault full([](platform::FileStep, qint64) { return ENOSPC; });
    platform::CheckedFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write("x"), -1);
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.errorString(), qt_error_string(ENOSPC));
}

TEST_F(CheckedFile, AWriteThatThrowsOrACancelLeavesNothingBehind) {
    {
        InjectFileFault fault([](platform::FileStep, qint64) -> int { throw std::runtime_error("disk gone"); });
        platform::CheckedFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_THROW(file.write("NEW"), std::runtime_error);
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
