#include "platform/files/SetAside.h"

#include "platform/files/FileDescriptor.h"
#include "platform/threads/WorkerHook.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>

namespace platform {

namespace {

// As long as the cache's database waits for a busy file.
constexpr auto kLockWait = std::chrono::seconds(5);

// Enough names for any number of set-asides a user could let pile up.
constexpr int kMostNames = 10000;

std::atomic<bool> noReplaceRenameMissing{false};
WorkerHook<void()> lockBusyHook;

std::optional<FileAtName> identityAt(int folder, const std::string& name) {
    struct stat st;
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileAtName{st.st_dev, st.st_ino};
}

// Renames within one folder, never over an existing file: EEXIST when `to` is taken. Where the
// file system cannot rename that way, the file gets its second name first (which is refused just
// the same when taken) and then loses the first.
int renameNoReplace(int folder, const char* from, const char* to) {
    const int renamed = noReplaceRenameMissing ? (errno = EINVAL, -1)
                                               : ::renameat2(folder, from, folder, to, RENAME_NOREPLACE);
    if (renamed == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::linkat(folder, from, folder, to, 0) != 0) return errno;
    if (::unlinkat(folder, from, 0) == 0) return 0;
    const int error = errno;
    ::unlinkat(folder, to, 0);
    return error;
}

enum class Wait { Locked, Unwanted, Failed };

// The folder's lock (`operation`: LOCK_SH or LOCK_EX), waited for no longer than a busy database
// is: a copy holds it exclusively only to rename, and shared only while it has the file open, so a
// lock held longer is no copy's. `wanted` is asked again before each wait; Failed keeps errno.
Wait lockWithin(int fd, int operation, const std::function<bool()>& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return Wait::Failed;
        if (const auto hook = lockBusyHook.get()) (*hook)();
        if (!wanted()) return Wait::Unwanted;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Wait::Locked;
}

// The folder that holds the file, opened so that it can be locked (a path-only descriptor cannot).
FileDescriptor lockable(const FoundFile& found) {
    return FileDescriptor(::openat(found.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

LinkRule atItsName(LinkRule rule) {
    rule.makeFolders = false;
    rule.followLinkAtEnd = false;
    return rule;
}

} // namespace

std::optional<FileAtName> fileAtName(const QString& path, const LinkRule& rule) {
    FoundFile found;
    if (findFile(QFile::encodeName(path), found, atItsName(rule)) != 0 || !found.exists) return std::nullopt;
    return identityAt(found.folder.get(), found.name);
}

SetAsideResult setAside(const QString& path, const FileAtName& seen, const QString& suffix, const LinkRule& rule,
                        QString& aside, QString& error) {
    FoundFile found;
    if (const int walked = findFile(QFile::encodeName(path), found, atItsName(rule))) {
        if (walked == ENOENT) return SetAsideResult::MovedByAnother;
        error = qt_error_string(walked);
        return SetAsideResult::Failed;
    }
    const int folder = found.folder.get();
    const auto stillThere = [&] { return identityAt(folder, found.name) == seen; };
    const FileDescriptor lock = lockable(found);
    const Wait waited = lock ? lockWithin(lock.get(), LOCK_EX, stillThere) : Wait::Failed;
    if (waited == Wait::Failed) {
        error = qt_error_string(errno);
        return SetAsideResult::Failed;
    }
    // Whoever held the lock before may have moved it, and another file may have its name now.
    if (waited == Wait::Unwanted || !stillThere()) return SetAsideResult::MovedByAnother;
    const std::string first = found.name + QFile::encodeName(suffix).toStdString();
    for (int number = 1; number <= kMostNames; ++number) {
        const std::string name = number == 1 ? first : first + '.' + std::to_string(number);
        const int renamed = renameNoReplace(folder, found.name.c_str(), name.c_str());
        if (renamed == EEXIST) continue;
        if (renamed == ENOENT) return SetAsideResult::MovedByAnother;
        if (renamed != 0) {
            error = qt_error_string(renamed);
            return SetAsideResult::Failed;
        }
        aside = QFile::decodeName(found.physicalPath) + QString::fromStdString(name.substr(found.name.size()));
        return SetAsideResult::Moved;
    }
    error = qt_error_string(EEXIST);
    return SetAsideResult::Failed;
}

NameHold::NameHold(const QString& path, const LinkRule& rule) {
    FoundFile found;
    if (findFile(QFile::encodeName(path), found, atItsName(rule)) != 0) return;
    FileDescriptor folder = lockable(found);
    if (folder && lockWithin(folder.get(), LOCK_SH, [] { return true; }) == Wait::Locked) folder_ = std::move(folder);
}

void setLockBusyForTests(std::function<void()> hook) { lockBusyHook.set(std::move(hook)); }

void setNoReplaceRenameMissingForTests(bool missing) { noReplaceRenameMissing = missing; }

} // namespace platform
