/*
 * Opens and reads regular files through descriptors: openRegularFile() opens, judges the kind on
 * the descriptor and makes it blocking again, readRegularFile() builds on it and reads through
 * readAt(), and endedCutShort() judges a reading that stopped early. Each readAt() first asks the
 * hook that setFileReadHookForTests() sets.
 */
#include "platform/files/FileReads.h"

#include "platform/threads/WorkerHook.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

WorkerHook<qint64(qint64, qint64)> readHook;

} // namespace

FileDescriptor openRegularFile(const QString& path, QString& error, qint64& size, const LinkRule* rule) {
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    FileDescriptor fd;
    if (!rule) {
        fd.reset(::open(QFile::encodeName(path).constData(), flags));
    } else {
        FoundFile found;
        int walked = findFile(QFile::encodeName(path), found, *rule);
        // A walk that succeeds may still end at a name that does not exist; that is refused as the
        // system would refuse it, with ENOENT.
        if (walked == 0 && !found.exists) walked = ENOENT;
        // O_NOFOLLOW in the folder the walk reached: a link put at that name after the walk is not
        // followed.
        if (walked == 0)
            fd.reset(::openat(found.folder.get(), found.name.c_str(), flags | O_NOFOLLOW));
        else
            errno = walked;
    }
    if (!fd) {
        error = qt_error_string(errno);
        return fd;
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) {
        error = qt_error_string(errno);
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? qt_error_string(EISDIR) : QStringLiteral("Not a regular file");
        return {};
    }
    // The flag mattered only for the open; the reads that follow may wait as usual.
    const int opened = ::fcntl(fd.get(), F_GETFL);
    if (opened != -1) ::fcntl(fd.get(), F_SETFL, opened & ~O_NONBLOCK);
    size = st.st_size;
    return fd;
}

std::optional<QByteArray> readRegularFile(const QString& path, QString& error, const LinkRule* rule) {
    qint64 size = 0;
    const FileDescriptor fd = openRegularFile(path, error, size, rule);
    if (!fd) return std::nullopt;
    // One byte more than the size: the read that finds the end then needs no larger buffer.
    QByteArray bytes(size + 1, Qt::Uninitialized);
    // Example: a 10-byte file gets 11 bytes of room; the reads fill 10, the next asks for 1 and
    // gets 0, and the array is cut to 10. Had it grown to 15, that read gives 1 byte, the full
    // array doubles to 22, and reading goes on.
    for (qint64 at = 0;;) {
        if (at == bytes.size()) bytes.resize(2 * at);  // it grew while it was read
        const qint64 got = readAt(fd.get(), bytes.data() + at, bytes.size() - at, at);
        if (got < 0) {
            error = qt_error_string(errno);
            return std::nullopt;
        }
        if (got == 0) {
            bytes.resize(at);
            return bytes;
        }
        at += got;
    }
}

qint64 readAt(int fd, char* data, qint64 size, qint64 offset) {
    // The hook may only lower the count: its answer is held between 0 and what was asked.
    if (const auto hook = readHook.get()) size = std::clamp<qint64>((*hook)(offset, size), 0, size);
    for (;;) {
        const ssize_t got = ::pread(fd, data, static_cast<std::size_t>(std::min<qint64>(size, 1 << 30)), offset);
        if (got >= 0 || errno != EINTR) return got;
    }
}

bool endedCutShort(int fd, qint64 sizeAtOpen, qint64 end) {
    if (end >= sizeAtOpen) return false;
    struct stat st;
    // Without a look at the file now, the reading's end is all there is to go by.
    return ::fstat(fd, &st) != 0 || st.st_size < sizeAtOpen;
}

void setFileReadHookForTests(std::function<qint64(qint64 offset, qint64 size)> hook) {
    readHook.set(std::move(hook));
}

} // namespace platform
