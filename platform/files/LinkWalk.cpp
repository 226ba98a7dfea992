/*
 * Walks a path one name at a time through O_PATH descriptors and follows symbolic links itself, so
 * each can be judged before it is followed. Walk::run() starts at the root or the working folder,
 * walks the way to ownLinksBelow first when the path lies below it, then the rest. walk() keeps a
 * queue of names, with each followed link's target put in front, the open folder reached and its
 * link-free path, until finish() hands them to FoundFile.
 */
#include "platform/files/LinkWalk.h"

#include "platform/threads/WorkerHook.h"

#include <QList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>

namespace platform {

namespace {

// The kernel's own limit on the links one path may go through.
constexpr int kMaxLinks = 40;

WorkerHook<void(const QByteArray&)> lookHook;

// A leading slash gives an empty first name, dropped here; other empty names, from "a//b" or a
// trailing slash, stay for walk() to skip or refuse.
std::deque<QByteArray> namesOf(const QByteArray& path) {
    std::deque<QByteArray> names;
    for (const QByteArray& name : path.split('/')) names.push_back(name);
    if (path.startsWith('/')) names.pop_front();
    return names;
}

QByteArray joined(const QByteArray& folder, const QByteArray& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QByteArray parentOf(const QByteArray& folder) {
    const qsizetype slash = folder.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : folder.left(slash);
}

class Walk {
public:
    explicit Walk(const LinkRule& rule) : rule_(rule) {}

    int run(const QByteArray& path, FoundFile& found) {
        if (path.isEmpty()) return ENOENT;
        display_ = path;
        // With the slash added, "/home/ann" matches "/home/ann/x" but not "/home/anna/x".
        const QByteArray own = joined(rule_.ownLinksBelow, {});
        const bool below = !rule_.ownLinksBelow.isEmpty() && path.startsWith(own);
        if (below) {
            // The way to that folder is walked by the rules for any write; only below it do
            // other users' links stop.
            std::deque<QByteArray> way = namesOf(rule_.ownLinksBelow);
            if (const int error = start(rule_.ownLinksBelow)) return error;
            if (const int error = walk(way, found, true)) return error;
        } else if (const int error = start(path)) {
            return error;
        }
        // From here on, whenever ownLinksBelow is set, mayFollow() refuses every link that is not
        // the writer's.
        ownOnly_ = !rule_.ownLinksBelow.isEmpty();
        std::deque<QByteArray> names = namesOf(below ? path.mid(own.size()) : path);
        return walk(names, found, false);
    }

private:
    // A relative path starts at the working folder; getcwd gives its link-free path, or "." when
    // it cannot.
    int start(const QByteArray& path) {
        if (path.startsWith('/')) return toRoot();
        folder_.reset(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!folder_) return errno;
        char here[PATH_MAX];
        physical_ = ::getcwd(here, sizeof here) ? QByteArray(here) : QByteArray(".");
        return 0;
    }

    int toRoot() {
        folder_.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        physical_ = "/";
        return folder_ ? 0 : errno;
    }

    // Walks `names` from the folder reached so far: the last one is the file's, unless
    // `toFolder`, when all of them are folders.
    int walk(std::deque<QByteArray>& names, FoundFile& found, bool toFolder) {
        bool othersLinkAtEnd = false;
        while (!names.empty()) {
            const QByteArray name = names.front();
            names.pop_front();
            const bool last = names.empty() && !toFolder;
            // Like the system, ".." goes to the real parent of the folder actually reached, not
            // back along a followed link.
            if (name.isEmpty() || name == "." || name == "..") {
                if (last) return EISDIR;
                if (name == "..") {
                    folder_.reset(::openat(folder_.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
                    if (!folder_) return errno;
                    physical_ = parentOf(physical_);
                }
                continue;
            }
            // A folder on the way is opened as one, so that an automounted one is mounted; a
            // link or a file is then looked at as what it is.
            const auto look = [&](int flags) {
                return FileDescriptor(
                    ::openat(folder_.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC | flags));
            };
            // A name on the way is first opened as a folder; a link or a file then fails with
            // ENOTDIR and is opened as itself. The last name is opened as itself at once.
            FileDescriptor at = last ? FileDescriptor() : look(O_DIRECTORY);
            if (!at && (last || errno == ENOTDIR)) at = look(0);
            if (!at && errno == ENOENT && !last && rule_.makeFolders) {
                // EEXIST is accepted: another program may make the folder between the look and
                // mkdirat.
                if (::mkdirat(folder_.get(), name.constData(), 0777) != 0 && errno != EEXIST) return errno;
                at = look(0);
            }
            if (!at && errno == ENOENT && last) {
                // othersLinkAtEnd stays set along a chain of links at the end, so any one of them
                // refuses the missing file.
                if (othersLinkAtEnd) return EACCES;
                return finish(name, false, found);
            }
            if (!at) return errno;
            struct stat st;
            if (::fstat(at.get(), &st) != 0) return errno;
            // With followLinkAtEnd false, a link at the end is the file found.
            if (S_ISLNK(st.st_mode) && !(last && !rule_.followLinkAtEnd)) {
                if (const int error = mayFollow(st)) return error;
                // links_ counts the links of both phases of the walk together.
                if (++links_ > kMaxLinks) return ELOOP;
                QByteArray to;
                if (const int error = readLink(at.get(), joined(physical_, name), st, to)) return error;
                if (last) {
                    othersLinkAtEnd = othersLinkAtEnd || st.st_uid != me_;
                    const qsizetype slash = display_.lastIndexOf('/');
                    // Only links at the end change display_: "/a/cfg" linking to "real.cfg"
                    // becomes "/a/real.cfg", one linking to "/etc/x" becomes "/etc/x".
                    display_ = to.startsWith('/') || slash < 0 ? to : display_.left(slash + 1) + to;
                }
                std::deque<QByteArray> more = namesOf(to);
                names.insert(names.begin(), more.begin(), more.end());
                // An absolute target restarts at the root; a relative one goes on from the link's
                // own folder.
                if (to.startsWith('/')) {
                    if (const int error = toRoot()) return error;
                }
                continue;
            }
            if (last) return finish(name, true, found);
            if (!S_ISDIR(st.st_mode)) return ENOTDIR;
            folder_ = std::move(at);
            physical_ = joined(physical_, name);
        }
        return 0;
    }

    // Whether the link `st`, in the folder reached so far, may be followed.
    int mayFollow(const struct stat& st) const {
        if (st.st_uid == me_) return 0;
        if (ownOnly_) return EACCES;
        struct stat folder;
        if (::fstat(folder_.get(), &folder) != 0) return errno;
        // Example: in /tmp (mode 1777, owned by root) a link of another user's is refused, one of
        // root's or the writer's is followed.
        const bool openToAll = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
        return openToAll && st.st_uid != folder.st_uid ? EACCES : 0;
    }

    // Reads the link open as `fd`: the one looked at, whatever has its name now.
    static int readLink(int fd, const QByteArray& path, const struct stat& st, QByteArray& to) {
        if (const auto hook = lookHook.get()) (*hook)(path);
        // The reported size may be 0, hence at least 256 bytes; a result that fills the buffer may
        // be cut short, so the buffer doubles and the link is read again. The empty name reads the
        // link open as fd.
        to.resize(qMax<qsizetype>(st.st_size, 255) + 1);
        ssize_t n;
        while ((n = ::readlinkat(fd, "", to.data(), to.size())) == to.size()) to.resize(to.size() * 2);
        if (n < 0) return errno;
        to.truncate(n);
        return to.isEmpty() ? ENOENT : 0;
    }

    int finish(const QByteArray& name, bool exists, FoundFile& found) {
        found.folder = std::move(folder_);
        found.name = name.toStdString();
        found.exists = exists;
        found.path = display_;
        found.physicalPath = joined(physical_, name);
        return 0;
    }

    const LinkRule& rule_;
    const uid_t me_ = ::geteuid();
    bool ownOnly_ = false;
    int links_ = 0;
    FileDescriptor folder_;
    QByteArray physical_;   // the folder reached so far, through no link
    QByteArray display_;
};

} // namespace

int findFile(const QByteArray& path, FoundFile& found, const LinkRule& rule) {
    return Walk(rule).run(path, found);
}

void setLinkLookedAtForTests(std::function<void(const QByteArray& link)> hook) { lookHook.set(std::move(hook)); }

} // namespace platform
