#include "platform/files/CheckedFile.h"

#include "platform/files/LinkWalk.h"
#include "platform/files/ScratchFiles.h"
#include "platform/threads/WorkerHook.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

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

std::string selfPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Whether /proc can name the unnamed file at the end.
bool procNames(int fd) {
    struct stat st;
    return step(FileStep::Proc, 0, [&] { return ::stat(selfPath(fd).c_str(), &st); }) == 0;
}

// Gives an unnamed file a short name of its own in the folder (the target's name may already be
// as long as a name can be): through its descriptor, or, where the system will not link one so and
// `viaProc`, through /proc. 0, or the system's reason.
int linkName(int fd, int folder, qint64 offset, bool viaProc, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = scratch::newName();
        int rc = step(FileStep::Link, offset,
                      [&] { return ::linkat(fd, "", folder, candidate.c_str(), AT_EMPTY_PATH); });
        if (rc != 0 && errno == ENOENT && viaProc)   // the capability that takes is missing
            rc = step(FileStep::Proc, offset, [&] {
                return ::linkat(AT_FDCWD, selfPath(fd).c_str(), folder, candidate.c_str(), AT_SYMLINK_FOLLOW);
            });
        if (rc == 0) {
            name = candidate;
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// What the slow end of a commit needs, and nothing else: no Qt object, so it may run anywhere.
struct Landing {
    FileDescriptor fd;
    int folder;
    qint64 size;
    std::string temporary;   // the new file's name while it has one; empty while unnamed
    std::string target;
    std::optional<FileIdentity> identity;
    int error = 0;

    void operator()() {
        // Before the sync, so that the file reaches the disk as it is to stay.
        if (identity)
            identity->giveTo(fd.get(), [this](int f, uid_t owner, gid_t group) {
                return step(FileStep::Owner, size, [&] { return ::fchown(f, owner, group); });
            });
        // A file system that cannot sync says so with EINVAL; there is nothing more to wait for.
        if (step(FileStep::Sync, size, [&] { return ::fsync(fd.get()); }) != 0 && errno != EINVAL) error = errno;
        // Some file systems report a failed write only when a descriptor is closed. A copy is
        // closed here: the file keeps its lock until it is in place.
        if (error == 0) {
            FileDescriptor copy(::dup(fd.get()));
            error = copy ? copy.close() : errno;
        }
        if (error == 0 && temporary.empty()) error = linkName(fd.get(), folder, size, true, temporary);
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

    // The new file's name goes unless it took the target's place; then the file is closed.
    void abandon() {
        if (!temporary.empty()) ::unlinkat(folder, temporary.c_str(), 0);
        temporary.clear();
        fd.reset();
    }
};

} // namespace

CheckedFile::CheckedFile(const QString& path, LinkRule rule) : target_(path), rule_(std::move(rule)) {}

CheckedFile::~CheckedFile() { discard(); }

bool CheckedFile::open(OpenMode mode) {
    if (isOpen() || fd_ || (mode & ReadOnly) || !(mode & WriteOnly)) {
        fail(errorText(EINVAL));
        return false;
    }
    failed_ = false;
    written_ = writtenBack_ = 0;
    // Links are written through: the file they finally name gets the new bytes, the links stay.
    FoundFile found;
    if (const int error = findFile(QFile::encodeName(target_), found, rule_)) return refuse(errorText(error));
    target_ = QFile::decodeName(found.path);
    name_ = found.name;
    struct stat old;
    const bool exists =
        found.exists && ::fstatat(found.folder.get(), name_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISDIR(old.st_mode)) return refuse(errorText(EISDIR));
    if (exists && !S_ISREG(old.st_mode)) return refuse(QStringLiteral("Not a regular file"));
    if (exists && ::faccessat(found.folder.get(), name_.c_str(), W_OK, 0) != 0) return refuse(errorText(errno));
    // Read, so that it can be synced; a folder this user may write but not read stays a path.
    folder_.reset(::openat(found.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder_ && errno == EACCES) folder_ = std::move(found.folder);
    if (!folder_) return refuse(errorText(errno));
    // On a small disk a leftover may be what keeps the new file from fitting.
    scratch::removeLeftovers(folder_.get());
    if (exists) old_ = FileIdentity::of(found.physicalPath.constData(), old);
    // Private while it is written: a named one is there for all to see.
    if (const int error = create(exists ? 0600 : 0666)) return refuse(errorText(error));
    return QIODevice::open(WriteOnly | Unbuffered);
}

// Unnamed where the file system has such files and the file can be named at the end: a file that
// its writer's death takes with it. Otherwise named from the start. 0, or the system's reason.
int CheckedFile::create(int mode) {
    fd_.reset(step(FileStep::Create, 0,
                   [&] { return ::openat(folder_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode); }));
    if (fd_) {
        scratch::hold(fd_.get());
        if (procNames(fd_.get()) || linkName(fd_.get(), folder_.get(), 0, false, temporary_) == 0) return 0;
        fd_.reset();
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {   // all three: none here
        return errno;
    }
    fd_ = scratch::createNamed(folder_.get(), mode, temporary_);
    if (fd_) return 0;
    temporary_.clear();
    return errno;
}

bool CheckedFile::refuse(const QString& reason) {
    fail(reason);
    discard();
    return false;
}

qint64 CheckedFile::writeData(const char* data, qint64 size) {
    if (!fd_ || failed_) return -1;
    for (qint64 done = 0; done < size;) {
        const std::size_t piece = static_cast<std::size_t>(std::min<qint64>(size - done, 1 << 30));
        const ssize_t n = step(FileStep::Write, written_, [&] { return ::write(fd_.get(), data + done, piece); });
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
        ::sync_file_range(fd_.get(), writtenBack_, written_ - writtenBack_, SYNC_FILE_RANGE_WRITE);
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
    if (!fd_) {
        fail(errorText(EBADF));   // never opened, or already committed or cancelled
        return false;
    }
    if (failed_) {
        discard();
        return false;
    }
    Landing landing{std::move(fd_), folder_.get(), written_, std::exchange(temporary_, {}), name_, std::move(old_)};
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
    if (!temporary_.empty()) ::unlinkat(folder_.get(), temporary_.c_str(), 0);
    temporary_.clear();
    fd_.reset();
    folder_.reset();
    old_.reset();
    if (isOpen()) QIODevice::close();
}

void setFileFaultForTests(std::function<int(FileStep step, qint64 offset)> fault) {
    faultHook.set(std::move(fault));
}

} // namespace platform
