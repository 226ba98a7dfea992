#pragma once
// What a file that replaces another takes over from it: owner and group, the whole mode (set-id
// and sticky bits too) and the extended attributes (ACLs among them), each as far as the system
// lets this user set it. Of its own it keeps no attribute the old file lacks.
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct FileIdentity {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;   // the permission bits with set-id and sticky
    std::vector<std::pair<std::string, std::string>> attributes;   // name, value

    // The identity of the file `path` names (not followed if it is a link). Attributes this user may
    // not read are left out.
    static FileIdentity of(const char* path, const struct stat& st);

    using Chown = std::function<int(int fd, uid_t owner, gid_t group)>;
    // Gives it to the open file `fd`, the owner first (a change of owner clears the set-id bits and
    // some attributes); `chown` makes that change. A user who may not give the file away may still
    // keep its group. An attribute `fd` has and this identity lacks (one its folder gave it) goes.
    // Nothing here fails: what the system refuses stays as the new file has it.
    void giveTo(int fd, const Chown& chown = ::fchown) const;
};

} // namespace platform
