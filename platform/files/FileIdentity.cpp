#include "platform/files/FileIdentity.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Reads what `get(buffer, size)` answers, growing the buffer while the answer grows under it.
template <class Get>
bool readGrowing(std::string& out, Get get) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return false;
        out.resize(static_cast<std::size_t>(size));
        const ssize_t n = get(out.data(), out.size());
        if (n >= 0) {
            out.resize(static_cast<std::size_t>(n));
            return true;
        }
        if (errno != ERANGE) return false;
    }
    return false;
}

// Each name in a list of attribute names as the system gives it: one after another, each ended by
// a zero byte.
template <class Each>
void forEachName(const std::string& names, Each each) {
    for (const char* name = names.c_str(); name < names.c_str() + names.size(); name += std::strlen(name) + 1)
        each(name);
}

} // namespace

FileIdentity FileIdentity::of(const char* path, const struct stat& st) {
    FileIdentity id;
    id.owner = st.st_uid;
    id.group = st.st_gid;
    id.mode = st.st_mode & 07777;
    std::string names;
    if (!readGrowing(names, [&](char* b, std::size_t n) { return ::llistxattr(path, b, n); })) return id;
    forEachName(names, [&](const char* name) {
        std::string value;
        if (readGrowing(value, [&](char* b, std::size_t n) { return ::lgetxattr(path, name, b, n); }))
            id.attributes.emplace_back(name, std::move(value));
    });
    return id;
}

void FileIdentity::giveTo(int fd, const Chown& chown) const {
    if (chown(fd, owner, group) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), group);
    // The new file's attributes so far came with its making (its folder's default ACL): none is the
    // old file's, so each that the old file gives no value for goes.
    std::string names;
    if (readGrowing(names, [&](char* b, std::size_t n) { return ::flistxattr(fd, b, n); }))
        forEachName(names, [&](const char* name) {
            if (std::none_of(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == name; }))
                (void)::fremovexattr(fd, name);
        });
    for (const auto& [name, value] : attributes) (void)::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0);
    // Last: setting an ACL rewrites the group bits (removing one leaves them as its mask was), and the
    // owner's change cleared the set-id bits.
    (void)::fchmod(fd, mode);
}

} // namespace platform
