#include "platform/FileIdentity.h"

#include <sys/xattr.h>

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

} // namespace

FileIdentity FileIdentity::of(const char* path, const struct stat& st) {
    FileIdentity id;
    id.owner = st.st_uid;
    id.group = st.st_gid;
    id.mode = st.st_mode & 07777;
    std::string names;
    if (!readGrowing(names, [&](char* b, std::size_t n) { return ::llistxattr(path, b, n); })) return id;
    for (const char* name = names.c_str(); name < names.c_str() + names.size(); name += std::strlen(name) + 1) {
        std::string value;
        if (readGrowing(value, [&](char* b, std::size_t n) { return ::lgetxattr(path, name, b, n); }))
            id.attributes.emplace_back(name, std::move(value));
    }
    return id;
}

void FileIdentity::giveTo(int fd, const Chown& chown) const {
    if (chown(fd, owner, group) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), group);
    for (const auto& [name, value] : attributes) (void)::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0);
    // Last: setting an ACL rewrites the group bits, and the owner's change cleared the set-id bits.
    (void)::fchmod(fd, mode);
}

} // namespace platform
