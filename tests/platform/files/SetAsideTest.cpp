// Moving a damaged file aside: to a name not taken, never over an earlier one, only while it is
// still the file that was found damaged, and never while another copy holds its name.
#include "platform/files/FileDescriptor.h"
#include "platform/files/SetAside.h"
#include "support/PrintQString.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

class SetAside : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        platform::setNoReplaceRenameMissingForTests(GetParam());
    }
    void TearDown() override { platform::setNoReplaceRenameMissingForTests(false); }

    QString at(const QString& name) const { return dir.filePath(name); }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Every file in the folder, by name, with its bytes.
    std::map<std::string, QByteArray> folder() const {
        std::map<std::string, QByteArray> files;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            QFile f(at(name));
            if (f.open(QIODevice::ReadOnly)) files[name.toStdString()] = f.readAll();
        }
        return files;
    }

    // The lock a copy holds while it moves a file from the folder.
    platform::FileDescriptor lockFolder() const {
        platform::FileDescriptor folder(
            ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        EXPECT_EQ(::flock(folder.get(), LOCK_EX), 0);
        return folder;
    }

    // Runs `call`, doing `meanwhile` as it first finds the lock held; how often it found it so.
    static int waitsWhile(const std::function<void()>& meanwhile, const std::function<void()>& call) {
        int waits = 0;
        platform::setLockBusyForTests([&] {
            if (waits++ == 0) meanwhile();
        });
        call();
        platform::setLockBusyForTests(nullptr);
        return waits;
    }
    // What another copy does with the lock: moves the file, makes a fresh one and lets go.
    void moveAndMakeFresh(const QString& path, platform::FileDescriptor& lock) const {
        ASSERT_TRUE(QFile::rename(path, at("cache.db.corrupt")));
        write(path, "fresh");
        lock.reset();
    }

    QTemporaryDir dir;
    const platform::LinkRule rule{};
};

// Each set-aside takes the first name not taken; what lay there before stays as it was.
TEST_P(SetAside, TakesTheFirstNameNotTakenAndKeepsEveryEarlierOne) {
    const QString path = at("cache.db");
    struct Case {
        const char* what;
        std::vector<std::string> taken;  // names beside the file before
        std::string expected;
    };
    const Case cases[] = {
        {"no earlier one", {}, "cache.db.corrupt"},
        {"one earlier", {"cache.db.corrupt"}, "cache.db.corrupt.2"},
        {"two earlier", {"cache.db.corrupt", "cache.db.corrupt.2"}, "cache.db.corrupt.3"},
        {"a gap among them", {"cache.db.corrupt", "cache.db.corrupt.3"}, "cache.db.corrupt.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(at(name));
        std::map<std::string, QByteArray> expected;
        for (const std::string& name : c.taken) {
            const QByteArray bytes = QByteArray("earlier ") + name.c_str();
            write(at(QString::fromStdString(name)), bytes);
            expected[name] = bytes;
        }
        write(path, "damaged");
        const auto seen = platform::fileAtName(path, rule);
        ASSERT_TRUE(seen.has_value());
        QString aside, error;
        EXPECT_EQ(platform::setAside(path, *seen, ".corrupt", rule, aside, error), platform::SetAsideResult::Moved)
            << error.toStdString();
        EXPECT_EQ(aside, at(QString::fromStdString(c.expected)));
        expected[c.expected] = "damaged";
        EXPECT_EQ(folder(), expected);
    }
}

// A copy that found the file damaged, when another copy has moved it meanwhile (and perhaps made a
// fresh one), moves nothing.
TEST_P(SetAside, AFileNoLongerAtItsNameIsLeftToWhoeverMovedIt) {
    const QString path = at("cache.db");
    for (const bool freshOne : {false, true}) {
        SCOPED_TRACE(freshOne ? "a fresh file at the name" : "nothing at the name");
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(at(name));
        write(path, "damaged");
        const auto seen = platform::fileAtName(path, rule);
        ASSERT_TRUE(seen.has_value());
        ASSERT_TRUE(QFile::rename(path, at("cache.db.corrupt")));
        std::map<std::string, QByteArray> expected{{"cache.db.corrupt", "damaged"}};
        if (freshOne) {
            write(path, "fresh");
            expected["cache.db"] = "fresh";
        }
        QString aside, error;
        EXPECT_EQ(platform::setAside(path, *seen, ".corrupt", rule, aside, error),
                  platform::SetAsideResult::MovedByAnother);
        EXPECT_EQ(aside, QString());
        EXPECT_EQ(folder(), expected);
    }
}

// Copies that found the same file damaged take turns. One that waited its turn while the copy
// before it moved the file and made a fresh one moves nothing.
TEST_P(SetAside, ACopyThatWaitedItsTurnLeavesTheFreshFile) {
    const QString path = at("cache.db");
    write(path, "damaged");
    const auto seen = platform::fileAtName(path, rule);
    ASSERT_TRUE(seen.has_value());
    // The copy before it holds the lock ...
    platform::FileDescriptor before = lockFolder();
    QString aside, error;
    platform::SetAsideResult result{};
    // ... and, while this one waits, moves the file, makes a fresh one and lets go.
    EXPECT_EQ(waitsWhile([&] { moveAndMakeFresh(path, before); },
                         [&] { result = platform::setAside(path, *seen, ".corrupt", rule, aside, error); }),
              1);
    EXPECT_EQ(result, platform::SetAsideResult::MovedByAnother) << error.toStdString();
    EXPECT_EQ(folder(), (std::map<std::string, QByteArray>{{"cache.db", "fresh"}, {"cache.db.corrupt", "damaged"}}));
}

// A copy that has the file open holds its name: another moves it only once the hold is let go.
TEST_P(SetAside, AHeldNameIsSetAsideOnlyOnceLetGo) {
    const QString path = at("cache.db");
    write(path, "damaged");
    const auto seen = platform::fileAtName(path, rule);
    ASSERT_TRUE(seen.has_value());
    auto held = std::make_optional<platform::NameHold>(path, rule);
    QString aside, error;
    platform::SetAsideResult result{};
    const auto letGo = [&] {
        EXPECT_EQ(folder(), (std::map<std::string, QByteArray>{{"cache.db", "damaged"}}));
        held.reset();
    };
    EXPECT_EQ(waitsWhile(letGo, [&] { result = platform::setAside(path, *seen, ".corrupt", rule, aside, error); }), 1);
    EXPECT_EQ(result, platform::SetAsideResult::Moved) << error.toStdString();
    EXPECT_EQ(aside, at("cache.db.corrupt"));
    EXPECT_EQ(folder(), (std::map<std::string, QByteArray>{{"cache.db.corrupt", "damaged"}}));
}

// A copy about to open the file waits while another moves it, and then finds the fresh one.
TEST_P(SetAside, AHoldWaitsForASetAsideUnderWay) {
    const QString path = at("cache.db");
    write(path, "damaged");
    platform::FileDescriptor moving = lockFolder();
    std::optional<platform::FileAtName> found;
    EXPECT_EQ(waitsWhile([&] { moveAndMakeFresh(path, moving); },
                         [&] {
                             const platform::NameHold held(path, rule);
                             found = platform::fileAtName(path, rule);
                         }),
              1);
    EXPECT_EQ(found, platform::fileAtName(path, rule));
    EXPECT_EQ(folder(), (std::map<std::string, QByteArray>{{"cache.db", "fresh"}, {"cache.db.corrupt", "damaged"}}));
}

INSTANTIATE_TEST_SUITE_P(, SetAside, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("SecondNameThenTheFirstGoes") : std::string("RenameThatNeverReplaces");
});

} // namespace
