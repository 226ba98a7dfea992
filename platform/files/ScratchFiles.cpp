#include "platform/files/ScratchFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>

namespace platform::scratch {

namespace {

constexpr char kPrefix[] = ".vx-";
constexpr std::size_t kPrefixSize = sizeof kPrefix - 1;
constexpr std::size_t kRandomSize = 8;
constexpr std::size_t kNameSize = kPrefixSize + kRandomSize + 1 + 4;
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr char kHex[] = "0123456789abcdef";

// Four hexadecimal letters that a name made by hand would match only by chance.
std::string check(const char* random) {
    std::uint32_t h = 2166136261u;
    for (const char c : std::string("checked file:") + std::string(random, kRandomSize)) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    h ^= h >> 16;
    std::string out(4, '0');
    for (int k = 3; k >= 0; --k, h >>= 4) out[k] = kHex[h & 15];
    return out;
}

bool lockWhole(int fd, short type, int command) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    int rc;
    while ((rc = ::fcntl(fd, command, &lock)) != 0 && errno == EINTR) {
    }
    return rc == 0;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

std::string newName() {
    // Made on whichever thread commits: a generator of its own there.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    std::string random(kRandomSize, 'x');
    for (char& c : random) c = kLetters[letter(generator)];
    return kPrefix + random + '-' + check(random.c_str());
}

bool isScratchName(const char* name) {
    if (std::strlen(name) != kNameSize || std::strncmp(name, kPrefix, kPrefixSize) != 0) return false;
    const char* random = name + kPrefixSize;
    for (std::size_t k = 0; k < kRandomSize; ++k)
        if (!std::strchr(kLetters, random[k]) || random[k] == 0) return false;
    return random[kRandomSize] == '-' && check(random) == random + kRandomSize + 1;
}

void hold(int fd) {
    // Where the file system has no locks, nothing is ever taken for a leftover there.
    (void)lockWhole(fd, F_WRLCK, F_OFD_SETLKW);
}

FileDescriptor createNamed(int folder, int mode, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = newName();
        FileDescriptor fd(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (!fd && errno == EEXIST) continue;
        if (!fd) return fd;
        hold(fd.get());
        // A clean-up that found the name before the lock was taken has removed it since: again.
        struct stat mine, named;
        if (::fstat(fd.get(), &mine) == 0 && ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(mine, named))
            return fd;
    }
    errno = EEXIST;
    return {};
}

void removeLeftovers(int folder) {
    FileDescriptor listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing) return;
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(::fdopendir(listing.get()), ::closedir);
    if (!entries) return;
    listing.release();   // the listing's now
    const uid_t me = ::geteuid();
    while (const dirent* entry = ::readdir(entries.get())) {
        const char* name = entry->d_name;
        struct stat named;
        if (!isScratchName(name) || ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(named.st_mode) || named.st_uid != me || named.st_nlink != 1)
            continue;
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        // A lock of either kind shows a live writer's; a file its owner may only write is tried so.
        short lock = F_RDLCK;
        FileDescriptor fd(::openat(folder, name, O_RDONLY | kFlags));
        if (!fd && errno == EACCES) {
            lock = F_WRLCK;
            fd.reset(::openat(folder, name, O_WRONLY | kFlags));
        }
        if (!fd) continue;
        struct stat opened, still;
        // Unlocked: its writer is gone. The name is removed under the lock, and only if it still
        // names the file looked at.
        if (::fstat(fd.get(), &opened) == 0 && sameFile(opened, named) && lockWhole(fd.get(), lock, F_OFD_SETLK) &&
            ::fstatat(folder, name, &still, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(still, opened))
            ::unlinkat(folder, name, 0);
    }
}

} // namespace platform::scratch
