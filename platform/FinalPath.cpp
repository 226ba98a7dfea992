#include "platform/FinalPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// The kernel's own limit on the links one path may go through.
constexpr int kMaxLinks = 40;

} // namespace

int followLinks(QByteArray& path) {
    for (int links = 0;; ++links) {
        struct stat st;
        // A name that does not exist (yet): the file to make.
        if (::lstat(path.constData(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        if (links == kMaxLinks) return ELOOP;
        QByteArray to(qMax<qsizetype>(st.st_size, 255) + 1, Qt::Uninitialized);
        ssize_t n;
        // A link replaced by a longer one since the lstat fills the buffer: read it again.
        while ((n = ::readlink(path.constData(), to.data(), to.size())) == to.size()) to.resize(to.size() * 2);
        if (n < 0) return errno;
        to.truncate(n);
        if (!to.startsWith('/')) {
            const qsizetype slash = path.lastIndexOf('/');
            if (slash >= 0) to.prepend(path.left(slash + 1));
        }
        path = to;
    }
}

} // namespace platform
