/*
 * Finds which of HOME and the XDG base folder variables lead to another user's folder, swaps or
 * unsets them, and reports the change in one line. chooseUserFolders only reads through the
 * UserFolderSystem interface: for each set variable, ownersOnTheWay lists the owners from "/" to
 * the folder, and otherOwner picks the foreign user, if any. applyUserFolders then writes through
 * the same interface in a fixed order: XAUTHORITY, HOME, the unsets, then the line.
 * ProcessUserFolders backs the interface with the effective user, the environment, an lstat walk,
 * getpwuid_r and mkdtemp.
 */
#include "platform/files/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace platform {

namespace {

// Checked after HOME in this order, which is also their order in the choice and in the line said.
const char* const kXdgFolders[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"};

// The kernel's own limit on the links one path may go through.
constexpr int kMaxLinks = 40;

// The other user a folder is left to, from the owners on the way to it: its own owner, and for a
// folder of root's, whoever owns a folder or link on the way, who could put another in its place.
// The user's own folder is taken as it is: a sandbox shows root's folders above it as another
// user's (the overflow user).
std::optional<uid_t> otherOwner(const std::vector<uid_t>& owners, uid_t user) {
    // An empty list, which comes from a failed getcwd or lstat of "/", sets nothing aside. For
    // user 1000: {0,0,1000} gives nothing, because the user's own folder is taken as it is;
    // {0,0,1001} gives 1001; {0,1001,0} gives 1001, found by the scan once the last owner is root.
    if (owners.empty()) return std::nullopt;
    const auto other = [&](uid_t owner) { return owner != user && owner != 0; };
    if (other(owners.back())) return owners.back();
    if (owners.back() != 0) return std::nullopt;
    const auto it = std::find_if(owners.begin(), owners.end(), other);
    return it == owners.end() ? std::nullopt : std::optional<uid_t>(*it);
}

// Empty parts are dropped, so "/a//b/" gives {"a","b"}; the leading slash is lost, and callers
// handle it by starting from "/".
std::deque<std::string> namesOf(const std::string& path) {
    std::deque<std::string> names;
    for (std::size_t from = 0; from < path.size();) {
        // A missing slash gives npos, and clamping it to the size takes the last name whole.
        const std::size_t slash = std::min(path.find('/', from), path.size());
        if (slash > from) names.push_back(path.substr(from, slash - from));
        from = slash + 1;
    }
    return names;
}

// {"A"} gives "A", {"A","B"} gives "A and B", and {"A","B","C"} gives "A, B and C".
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k)
        text += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + names[k];
    return text;
}

} // namespace

uid_t ProcessUserFolders::user() const { return ::geteuid(); }

std::optional<std::string> ProcessUserFolders::variable(const std::string& name) const {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Resolves the path step by step with lstat: a link's owner is recorded and its target's names go
// in front of the rest. A ".." then climbs from the real folder reached, not from the link's
// spelling. The walk stops at the first missing part, non-folder, unreadable link or 41st link,
// and returns what it has gathered so far.
std::vector<uid_t> ProcessUserFolders::ownersOnTheWay(const std::string& path) const {
    std::vector<uid_t> owners;
    std::string start = path;
    if (!path.starts_with('/')) {
        char here[PATH_MAX];
        // Without a current folder the list stays empty, so the variable is kept.
        if (!::getcwd(here, sizeof here)) return owners;
        start = std::string(here) + "/" + path;
    }
    struct stat st;
    if (::lstat("/", &st) != 0) return owners;
    owners.push_back(st.st_uid);
    std::deque<std::string> names = namesOf(start);
    std::string folder;  // reached so far, through no link; empty for "/"
    int links = 0;
    while (!names.empty()) {
        const std::string name = names.front();
        names.pop_front();
        if (name == ".") continue;
        if (name == "..") {
            // At "/" the folder is empty and ".." stays there; "/a/b" becomes "/a", and "/a"
            // becomes "".
            if (!folder.empty()) folder.erase(folder.rfind('/'));
            continue;
        }
        const std::string at = folder + "/" + name;
        if (::lstat(at.c_str(), &st) != 0) break;
        owners.push_back(st.st_uid);
        if (S_ISLNK(st.st_mode)) {
            char to[PATH_MAX];
            const ssize_t n = ::readlink(at.c_str(), to, sizeof to);
            // A result that fills the buffer may be truncated, so it ends the walk like a read
            // error; the link's own owner is already counted.
            if (n <= 0 || n == ssize_t(sizeof to) || ++links > kMaxLinks) break;
            const std::deque<std::string> more = namesOf(std::string(to, std::size_t(n)));
            names.insert(names.begin(), more.begin(), more.end());
            // An absolute target restarts at "/"; a relative one resolves against the folder that
            // holds the link, which is left unchanged.
            if (to[0] == '/') folder.clear();
            continue;
        }
        if (!S_ISDIR(st.st_mode)) break;
        folder = at;
    }
    return owners;
}

std::optional<std::string> ProcessUserFolders::passwordHome(uid_t user) const {
    // sysconf may answer -1, so 1024 is used; the buffer doubles for as long as getpwuid_r reports
    // ERANGE.
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? std::size_t(suggested) : 1024);
    passwd entry;
    passwd* found = nullptr;
    int error;
    while ((error = ::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    // A null result with no error means the user has no entry.
    if (error != 0 || !found || !found->pw_dir) return std::nullopt;
    return std::string(found->pw_dir);
}

void ProcessUserFolders::set(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
}

void ProcessUserFolders::unset(const std::string& name) { ::unsetenv(name.c_str()); }

std::optional<std::string> ProcessUserFolders::makePrivateFolder() {
    // Not in TMPDIR: that may name another user's folder as well.
    std::string folder = "/tmp/vellumax-home-XXXXXX";
    // mkdtemp fills in the Xs in place and makes the folder with mode 0700.
    if (!::mkdtemp(folder.data())) return std::nullopt;
    return folder;
}

void ProcessUserFolders::say(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

UserFolderChoice chooseUserFolders(const UserFolderSystem& system) {
    UserFolderChoice choice;
    const uid_t user = system.user();
    const auto elsewhere = [&](const std::string& folder) { return otherOwner(system.ownersOnTheWay(folder), user); };
    // An empty variable counts as an unset one, as the libraries read it.
    const auto setAside = [&](const char* variable) {
        const auto folder = system.variable(variable);
        if (!folder || folder->empty()) return false;
        const auto owner = elsewhere(*folder);
        if (owner) choice.setAside.push_back({variable, *folder, *owner});
        return owner.has_value();
    };
    if (setAside("HOME")) {
        // HOME is the first variable tried, so the front entry is its own.
        const std::string old = choice.setAside.front().folder;
        // X reads $HOME/.Xauthority when XAUTHORITY is unset: the display stays reached as before.
        if (!system.variable("XAUTHORITY")) choice.xauthority = old + "/.Xauthority";
        const auto home = system.passwordHome(user);
        std::optional<uid_t> owner;
        // The absolute check comes before the walk, so a relative home is never resolved against
        // the current folder.
        if (!home)
            choice.whyPrivate = "the password database has no entry for user " + std::to_string(user);
        else if (!home->starts_with('/'))
            choice.whyPrivate = "the password database's home \"" + *home + "\" is not an absolute path";
        else if ((owner = elsewhere(*home)))
            choice.whyPrivate = "the password database's home " + *home + " is user " + std::to_string(*owner) + "'s";
        choice.home = choice.whyPrivate.empty() ? UserFolderChoice::Home::Password : UserFolderChoice::Home::Private;
        // An empty reason guarantees that the entry exists, so dereferencing it is sound here.
        if (choice.whyPrivate.empty()) choice.passwordHome = *home;
    }
    // Their results only matter through choice.setAside; nothing else follows from them.
    for (const char* variable : kXdgFolders) setAside(variable);
    return choice;
}

void applyUserFolders(const UserFolderChoice& choice, UserFolderSystem& system) {
    // With nothing set aside, nothing is changed and no line is said, even when a home choice
    // exists.
    if (choice.setAside.empty()) return;
    std::vector<std::string> folders, unset;
    for (const FolderSetAside& f : choice.setAside) {
        folders.push_back(f.variable + "=" + f.folder + " (user " + std::to_string(f.owner) + "'s)");
        // HOME is replaced, never unset: a library would otherwise fall back to the password
        // database's home.
        if (f.variable != "HOME") unset.push_back(f.variable);
    }
    std::string line = "vellumax: set aside as another user's: " + listed(folders) + ".";
    if (choice.xauthority) system.set("XAUTHORITY", *choice.xauthority);
    if (choice.home == UserFolderChoice::Home::Password) {
        system.set("HOME", choice.passwordHome);
        line += " HOME is now " + choice.passwordHome + ", from the password database.";
    } else if (choice.home == UserFolderChoice::Home::Private) {
        const auto folder = system.makePrivateFolder();
        // "/" is the fallback when mkdtemp fails.
        system.set("HOME", folder.value_or("/"));
        line += folder ? " HOME is now " + *folder + ", a private folder for this run: "
                       : std::string(" HOME is now /, as no private folder could be made: ");
        line += choice.whyPrivate + ".";
    }
    for (const std::string& variable : unset) system.unset(variable);
    if (!unset.empty()) {
        // Appended piece by piece: GCC 12 takes the one-expression form for an overlapping copy.
        line += ' ';
        line += listed(unset);
        // For example: " XDG_CACHE_HOME and XDG_STATE_HOME are unset."
        line += unset.size() > 1 ? " are unset." : " is unset.";
    }
    system.say(line);
}

void settleUserFolders(UserFolderSystem& system) { applyUserFolders(chooseUserFolders(system), system); }

} // namespace platform
