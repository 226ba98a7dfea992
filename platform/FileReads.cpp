#include "platform/FileReads.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>

namespace platform {

namespace {

using Hook = std::function<void(qint64, qint64)>;

std::mutex hookMutex;
std::shared_ptr<const Hook> readHook;

} // namespace

qint64 readAt(int fd, char* data, qint64 size, qint64 offset) {
    std::shared_ptr<const Hook> hook;
    {
        std::lock_guard lock(hookMutex);
        hook = readHook;
    }
    if (hook) (*hook)(offset, size);
    for (;;) {
        const ssize_t got = ::pread(fd, data, static_cast<std::size_t>(std::min<qint64>(size, 1 << 30)), offset);
        if (got >= 0 || errno != EINTR) return got;
    }
}

void setFileReadHookForTests(std::function<void(qint64 offset, qint64 size)> hook) {
    auto h = hook ? std::make_shared<const Hook>(std::move(hook)) : nullptr;
    std::lock_guard lock(hookMutex);
    readHook = std::move(h);
}

} // namespace platform
