#include "platform/CheckedFile.h"

#include "platform/FinalPath.h"
#include "platform/ScratchFiles.h"
#include "platform/WorkerHook.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

// A file's bytes start on their way to the disk once this many are written, so that the sync at
// the end has little left to wait for.
constexpr qint64 kWritebackBytes = 8 << 20;

WorkerHook<int(FileStep, qint64)> faultHook;

int injectedFault(FileStep step, qint64 offset) {
    const auto hook = faultHook.get();
    return hook ? (*hook)(step, offset) : 0;
}

// One system call of a step, or the fault the seam asks for in its place (-1 with errno).
template <class Call>
auto step(FileStep which, qint64 offset, Call call) -> decltype(call()) {
    if (const int injected = injectedFault(which, offset)) {
        errno = injected;
        return -1;
    }
    return call();
}

QString errorText(int error) { return qt_error_string(error); }

// What the slow end of a commit needs, and nothing else: no Qt object, so it may run anywhere.
struct Landing {
    int fd;
    int folder;
    qint64 size;
    std::string temporary;   // the new file's name while it has one; empty while unnamed
    std::string target;
    int error = 0;

    void operator()() {
        // A file system that cannot sync says so with EINVAL; there is nothing more to wait for.
        if (step(FileStep::Sync, size, [&] { return ::fdatasync(fd); }) != 0 && errno != EINVAL) error = errno;
        // Some file systems report a failed write only when a descriptor is closed. A copy is
        // closed here: the file keeps its lock until it is in place.
        if (error == 0) {
            const int copy = ::dup(fd);
            if (copy < 0) error = errno;
            else if (::close(copy) != 0 && errno != EINTR) error = errno;
        }
        if (error == 0 && temporary.empty()) error = giveName();
        if (error == 0) {
            if (step(FileStep::Replace, size,
                     [&] { return ::renameat(folder, temporary.c_str(), folder, target.c_str()); }) != 0) {
                error = errno;
            } else {
                temporary.clear();
                // The replace reaches the disk with the folder. EBADF: a folder this user may
                // write but not read, which cannot be opened to be synced.
                if (step(FileStep::FolderSync, size, [&] { return ::fsync(folder); }) != 0 && errno != EINVAL &&
                    errno != EBADF)
                    error = errno;
            }
        }
        abandon();
        scratch::removeLeftovers(folder);
    }

    // An unnamed file gets a short name of its own for the rename; the target's name may already be
    // as long as a name can be.
    int giveName() {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = scratch::newName();
            int rc = step(FileStep::Link, size, [&] { return ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH); });
            if (rc != 0 && errno == ENOENT) {   // the capability that takes is missing
                const std::string self = "/proc/self/fd/" + std::to_string(fd);
                rc = ::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW);
            }
            if (rc == 0) {
                temporary = name;
                return 0;
            }
            if (errno != EEXIST) return errno;
        }
        return EEXIST;
    }

    // The new file's name goes unless it took the target's place; then the file is closed.
    void abandon() {
        if (!temporary.empty()) ::unlinkat(folder, temporary.c_str(), 0);
        temporary.clear();
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

} // namespace

CheckedFile::CheckedFile(const QString& path) : target_(path) {}

CheckedFile::~CheckedFile() { discard(); }

bool CheckedFile::open(OpenMode mode) {
    if (isOpen() || fd_ >= 0 || (mode & ReadOnly) || !(mode & WriteOnly)) {
        fail(errorText(EINVAL));
        return false;
    }
    failed_ = false;
    written_ = writtenBack_ = 0;
    // Links are written through: the file they finally name gets the new bytes, the links stay.
    QByteArray path = QFile::encodeName(target_);
    if (const int error = followLinks(path)) return refuse(errorText(error));
    target_ = QFile::decodeName(path);
    struct stat old;
    const bool exists = ::lstat(path.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return refuse(errorText(EISDIR));
    if (exists && !S_ISREG(old.st_mode)) return refuse(QStringLiteral("Not a regular file"));
    if (exists && ::access(path.constData(), W_OK) != 0) return refuse(errorText(errno));
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    name_ = path.mid(slash + 1).toStdString();
    if (name_.empty()) return refuse(errorText(path.isEmpty() ? ENOENT : EISDIR));   // "" or "folder/"
    folder_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0 && errno == EACCES) folder_ = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) return refuse(errorText(errno));
    // Unnamed while it is written, a file that its writer's death takes with it.
    fd_ = step(FileStep::Create, 0, [&] { return ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); });
    if (fd_ >= 0)
        scratch::hold(fd_);
    else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)   // not on this file system
        fd_ = scratch::createNamed(folder_, 0666, temporary_);
    if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        return refuse(errorText(error));
    }
    if (exists) {
        // A user who may not give the file away may still keep its group.
        if (step(FileStep::Owner, 0, [&] { return ::fchown(fd_, old.st_uid, old.st_gid); }) != 0)
            (void)::fchown(fd_, static_cast<uid_t>(-1), old.st_gid);
        (void)::fchmod(fd_, old.st_mode & 0777);
    }
    return QIODevice::open(WriteOnly | Unbuffered);
}

bool CheckedFile::refuse(const QString& reason) {
    fail(reason);
    discard();
    return false;
}

qint64 CheckedFile::writeData(const char* data, qint64 size) {
    if (fd_ < 0 || failed_) return -1;
    for (qint64 done = 0; done < size;) {
        const std::size_t piece = static_cast<std::size_t>(std::min<qint64>(size - done, 1 << 30));
        const ssize_t n = step(FileStep::Write, written_, [&] { return ::write(fd_, data + done, piece); });
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail(errorText(n < 0 ? errno : EIO));
            return -1;
        }
        done += n;
        written_ += n;
    }
#if defined(__linux__)
    if (written_ - writtenBack_ >= kWritebackBytes) {
        // Only a start: the bytes are safe once the file is synced as a whole.
        ::sync_file_range(fd_, writtenBack_, written_ - writtenBack_, SYNC_FILE_RANGE_WRITE);
        writtenBack_ = written_;
    }
#endif
    return size;
}

void CheckedFile::fail(const QString& reason) {
    if (failed_) return;
    failed_ = true;
    setErrorString(reason);
}

bool CheckedFile::commit(const Runner& run) {
    if (fd_ < 0) {
        fail(errorText(EBADF));   // never opened, or already committed or cancelled
        return false;
    }
    if (failed_) {
        discard();
        return false;
    }
    Landing landing{fd_, folder_, written_, std::move(temporary_), name_};
    fd_ = -1;
    temporary_.clear();
    try {
        if (run)
            run([&landing] { landing(); });
        else
            landing();
    } catch (...) {
        landing.abandon();
        discard();
        throw;
    }
    discard();
    if (landing.error != 0) {
        fail(errorText(landing.error));
        return false;
    }
    return true;
}

void CheckedFile::cancel() { discard(); }

void CheckedFile::discard() {
    // The name goes while the file is still held, so that no clean-up takes it in between.
    if (!temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
    temporary_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (folder_ >= 0) ::close(folder_);
    folder_ = -1;
    if (isOpen()) QIODevice::close();
}

void setFileFaultForTests(std::function<int(FileStep step, qint64 offset)> fault) {
    faultHook.set(std::move(fault));
}

} // namespace platform
