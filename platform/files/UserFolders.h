#pragma once
// The per-user folders the program and every library it loads write to: HOME and the XDG base
// folders. A folder that belongs to neither the running user nor root is someone else's, and that
// someone could steer what we write there (a link at a file's name, a lock that never goes); so is
// a folder of root's that another user's folder or link leads to, as that user may put another in
// its place (a folder root left in a user's home, say). Such a HOME is replaced by the running
// user's home from the password database, such an XDG variable is unset, and one line on standard
// error says so. Nothing else changes, and nothing is refused.
//
// It runs before the application object is made: Qt, fontconfig and the sound libraries read
// these variables as they start. Plain strings only, so that nothing of Qt is made before it.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

// What the choice reads and what applying it does, so that a test decides without other users'
// folders.
class UserFolderSystem {
public:
    virtual ~UserFolderSystem() = default;
    // The user the program writes as (its effective user).
    virtual uid_t user() const = 0;
    // An environment variable; nothing when it is not set.
    virtual std::optional<std::string> variable(const std::string& name) const = 0;
    // The owners of "/" and of every folder and link the system goes through to reach `path`, in
    // order, the path's own last; a part that does not exist ends the way, so a missing folder
    // counts by the way to its nearest existing parent. A relative path starts at the current folder.
    virtual std::vector<uid_t> ownersOnTheWay(const std::string& path) const = 0;
    // The user's home in the password database; nothing when the user has no entry.
    virtual std::optional<std::string> passwordHome(uid_t user) const = 0;

    virtual void set(const std::string& name, const std::string& value) = 0;
    virtual void unset(const std::string& name) = 0;
    // A new folder only this user may enter, for this run; nothing when none could be made.
    virtual std::optional<std::string> makePrivateFolder() = 0;
    // One line on standard error.
    virtual void say(const std::string& line) = 0;
};

// The real one: this process, its environment and the system's files.
class ProcessUserFolders : public UserFolderSystem {
public:
    uid_t user() const override;
    std::optional<std::string> variable(const std::string& name) const override;
    std::vector<uid_t> ownersOnTheWay(const std::string& path) const override;
    std::optional<std::string> passwordHome(uid_t user) const override;
    void set(const std::string& name, const std::string& value) override;
    void unset(const std::string& name) override;
    std::optional<std::string> makePrivateFolder() override;
    void say(const std::string& line) override;
};

// A folder set aside: the variable that named it, and the other user it belongs to.
struct FolderSetAside {
    std::string variable;
    std::string folder;
    uid_t owner;
};

struct UserFolderChoice {
    enum class Home {
        Kept,      // HOME stays as it is
        Password,  // HOME becomes `passwordHome`, the password database's
        Private,   // HOME becomes a private folder made for the run (why: `whyPrivate`)
    };
    std::vector<FolderSetAside> setAside;   // in the order HOME, then the XDG variables
    Home home = Home::Kept;
    std::string passwordHome;  // when Password
    std::string whyPrivate;    // when Private
    // XAUTHORITY to set first, so that the display is still reached with the old authority file.
    std::optional<std::string> xauthority;
};

// The choice, from what `system` reads. A HOME set aside takes the password database's home when
// that is an absolute path of the user's own or root's; otherwise (no entry, a relative path,
// another user's folder) a private folder for the run, as no other folder is known to be the
// user's and a library would fall back to the password database's home if HOME were unset.
UserFolderChoice chooseUserFolders(const UserFolderSystem& system);

// Applies the choice through `system`: XAUTHORITY, then HOME, then the XDG variables; then says
// the one line. A private folder that cannot be made leaves HOME "/", where only root writes.
void applyUserFolders(const UserFolderChoice& choice, UserFolderSystem& system);

// What main() runs first: the choice, applied.
void settleUserFolders(UserFolderSystem& system);

} // namespace platform
