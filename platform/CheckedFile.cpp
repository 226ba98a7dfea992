#include "platform/CheckedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

namespace {

// A file's bytes start on their way to the disk once this many are written, so that the sync at
// the end has little left to wait for.
constexpr qint64 kWritebackBytes = 8 << 20;

std::mutex faultMutex;
std::shared_ptr<const std::function<int(FileStep, qint64)>> faultHook;

int injectedFault(FileStep step, qint64 offset) {
    std::shared_ptr<const std::function<int(FileStep, qint64)>> hook;
    {
        std::lock_guard lock(faultMutex);
        hook = faultHook;
    }
    return hook ? (*hook)(step, offset) : 0;
}

QString errorText(int error) { return qt_error_string(error); }

// What the slow end of a commit needs, and nothing else: no Qt object, so it may run anywhere.
struct Landing {
    int fd;
    qint64 size;
    std::string temporary;
    std::string target;
    int error = 0;
    bool closed = false;

    void operator()() {
        if (const int injected = injectedFault(FileStep::Sync, size)) error = injected;
        // A file system that cannot sync says so with EINVAL; there is nothing more to wait for.
        else if (::fdatasync(fd) != 0 && errno != EINVAL) error = errno;
        // Some file systems report a failed write only when the file is closed.
        if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
        closed = true;
        if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    }
};

QString randomSuffix() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString s(6, u'x');
    for (QChar& c : s) c = QLatin1Char(kLetters[QRandomGenerator::global()->bounded(36)]);
    return s;
}

} // namespace

CheckedFile::CheckedFile(const QString& path) : target_(path) {}

CheckedFile::~CheckedFile() { discard(); }

bool CheckedFile::open(OpenMode mode) {
    if (isOpen() || fd_ >= 0 || (mode & ReadOnly) || !(mode & WriteOnly)) {
        fail(EINVAL);
        return false;
    }
    failed_ = false;
    written_ = writtenBack_ = 0;
    // A link is written through: the file it names gets the new bytes, the link stays.
    const QFileInfo named(target_);
    if (named.isSymLink()) target_ = named.symLinkTarget();
    const QByteArray target = QFile::encodeName(target_);
    struct stat old;
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        fail(EISDIR);
        return false;
    }
    if (exists && ::access(target.constData(), W_OK) != 0) {
        fail(errno);
        return false;
    }
    for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
        temporary_ = target_ + u'.' + randomSuffix();
        fd_ = ::open(QFile::encodeName(temporary_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        fail(errno);
        temporary_.clear();
        return false;
    }
    // The new file takes the old one's permissions.
    if (exists) (void)::fchmod(fd_, old.st_mode & 0777);
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 CheckedFile::writeData(const char* data, qint64 size) {
    if (fd_ < 0 || failed_) return -1;
    for (qint64 done = 0; done < size;) {
        const std::size_t piece = static_cast<std::size_t>(std::min<qint64>(size - done, 1 << 30));
        ssize_t n;
        if (const int injected = injectedFault(FileStep::Write, written_)) {
            errno = injected;
            n = -1;
        } else {
            n = ::write(fd_, data + done, piece);
        }
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail(n < 0 ? errno : EIO);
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

void CheckedFile::fail(int error) {
    if (failed_) return;
    failed_ = true;
    setErrorString(errorText(error));
}

bool CheckedFile::commit(const Runner& run) {
    if (fd_ < 0) {
        fail(EBADF);   // never opened, or already committed or cancelled
        return false;
    }
    if (failed_) {
        discard();
        return false;
    }
    Landing landing{fd_, written_, QFile::encodeName(temporary_).toStdString(), QFile::encodeName(target_).toStdString()};
    fd_ = -1;
    try {
        if (run)
            run([&landing] { landing(); });
        else
            landing();
    } catch (...) {
        if (!landing.closed) ::close(landing.fd);
        ::unlink(landing.temporary.c_str());
        temporary_.clear();
        QIODevice::close();
        throw;
    }
    QIODevice::close();
    if (landing.error != 0) {
        ::unlink(landing.temporary.c_str());
        temporary_.clear();
        fail(landing.error);
        return false;
    }
    temporary_.clear();
    return true;
}

void CheckedFile::cancel() { discard(); }

void CheckedFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.isEmpty()) {
        ::unlink(QFile::encodeName(temporary_).constData());
        temporary_.clear();
    }
    if (isOpen()) QIODevice::close();
}

void setFileFaultForTests(std::function<int(FileStep step, qint64 offset)> fault) {
    auto hook = fault ? std::make_shared<const std::function<int(FileStep, qint64)>>(std::move(fault)) : nullptr;
    std::lock_guard lock(faultMutex);
    faultHook = std::move(hook);
}

} // namespace platform
