#pragma once
// Save targets that are not a plain file, for the tests of everything that writes one: a chain of
// symbolic links to follow, and paths to refuse (a loop of links, a FIFO, a socket, a device node,
// a folder), with a picture of a folder to show that a refusal left every node as it was.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

// Makes a symbolic link at `at` to `to` that `owner` owns (the group stays); another user's takes
// root.
inline bool makeLinkOwnedBy(const QString& to, const QString& at, uid_t owner) {
    const QByteArray link = QFile::encodeName(at);
    return ::symlink(QFile::encodeName(to).constData(), link.constData()) == 0 &&
           (owner == ::geteuid() || ::lchown(link.constData(), owner, gid_t(-1)) == 0);
}

// `path` names, through two links in another folder (relative ones, each read from the folder of
// the link that holds it), the file `written`, which holds "old" unless it is to be made.
struct LinkedTarget {
    std::string name;
    QString path;
    QString written;
};

// A chain to an existing file, and a link that points nowhere: a save makes the file it names.
inline std::vector<LinkedTarget> linkedTargets(const QString& folder) {
    QDir(folder).mkpath(QStringLiteral("real"));
    QDir(folder).mkpath(QStringLiteral("links"));
    QFile old(folder + "/real/data.csv");
    if (old.open(QIODevice::WriteOnly)) old.write("old");
    const auto link = [&](const char* to, const char* name) {
        return ::symlink(to, QFile::encodeName(folder + "/links/" + name).constData()) == 0;
    };
    if (!link("../real/data.csv", "mid") || !link("mid", "top") || !link("../real/new.csv", "dangling")) return {};
    return {{"chain of links", folder + "/links/top", folder + "/real/data.csv"},
            {"link that points nowhere", folder + "/links/dangling", folder + "/real/new.csv"}};
}

// A target a save refuses at once, saying `reason`.
struct RefusedTarget {
    std::string name;
    QString path;
    QString reason;
};

// Made in `folder`. A device node only where the system lets this user make one.
inline std::vector<RefusedTarget> refusedTargets(const QString& folder) {
    const auto at = [&](const char* name) { return QFile::encodeName(folder + "/" + name); };
    const QString notRegular = QStringLiteral("Not a regular file");
    std::vector<RefusedTarget> targets;
    if (::symlink("loop-b", at("loop-a").constData()) == 0 && ::symlink("loop-a", at("loop-b").constData()) == 0)
        targets.push_back({"loop of links", folder + "/loop-a", qt_error_string(ELOOP)});
    if (::mkfifo(at("fifo").constData(), 0644) == 0) {
        targets.push_back({"FIFO", folder + "/fifo", notRegular});
        if (::symlink("fifo", at("to-fifo").constData()) == 0)
            targets.push_back({"link to a FIFO", folder + "/to-fifo", notRegular});
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = at("socket");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (sock >= 0 && socketPath.size() < qsizetype(sizeof address.sun_path)) {
        std::memcpy(address.sun_path, socketPath.constData(), socketPath.size());
        if (::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            targets.push_back({"socket", folder + "/socket", notRegular});
    }
    if (sock >= 0) ::close(sock);
    if (::mknod(at("null").constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        targets.push_back({"device node", folder + "/null", notRegular});
    if (QDir(folder).mkdir(QStringLiteral("folder"))) targets.push_back({"folder", folder + "/folder", qt_error_string(EISDIR)});
    return targets;
}

// Every name below `folder` with what it is: its inode, type, mode, owner and group, and a
// regular file's contents or a link's target.
inline QStringList folderPicture(const QString& folder) {
    QStringList picture;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
        QString line = QDir(folder).relativeFilePath(path) +
                       QStringLiteral(" ino %1 mode %2 %3:%4")
                           .arg(st.st_ino)
                           .arg(st.st_mode, 0, 8)
                           .arg(st.st_uid)
                           .arg(st.st_gid);
        if (S_ISLNK(st.st_mode)) line += " -> " + QFile::symLinkTarget(path);
        QFile file(path);
        if (S_ISREG(st.st_mode) && file.open(QIODevice::ReadOnly)) line += " = " + QString::fromLatin1(file.readAll());
        picture << line;
    }
    picture.sort();
    return picture;
}
