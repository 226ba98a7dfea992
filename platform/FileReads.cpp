/*
 * Positioned reads of an open descriptor, with a test hook called once before each readAt() and
 * given the offset and the size asked for.
 */
#include "platform/FileReads.h"

#include "platform/WorkerHook.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

WorkerHook<void(qint64, qint64)> readHook;

} // namespace

qint64 readAt(int fd, char* data, qint64 size, qint64 offset) {
    if (const auto hook = readHook.get()) (*hook)(offset, size);
    for (;;) {
        // One call asks for at most 1 << 30 bytes, so a larger size is read only in part; the loop
        // repeats only when EINTR interrupted it.
        const ssize_t got = ::pread(fd, data, static_cast<std::size_t>(std::min<qint64>(size, 1 << 30)), offset);
        if (got >= 0 || errno != EINTR) return got;
    }
}

void setFileReadHookForTests(std::function<void(qint64 offset, qint64 size)> hook) {
    readHook.set(std::move(hook));
}

} // namespace platform
