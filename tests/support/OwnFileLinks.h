#pragma once
// Symbolic links on the way to one of the program's own files (settings, localised settings,
// cache), for the tests that show such a file is reached only through the user's own links: a
// link at the file's name or at the data folder's, the user's own, another user's, or the user's
// own leading on to another user's, to a file (or folder) elsewhere that exists or not.
#include "platform/files/OwnFiles.h"
#include "support/SaveTargets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Whose the planted links are: nobody's. Giving a link to another user takes root.
constexpr uid_t kOtherUser = 65534;

enum class LinkPlace { FileName, DataFolder };
enum class LinkOwner { Own, Other, OwnToOther };

struct OwnFileLink {
    std::string name;
    LinkPlace place;
    LinkOwner owner;
    bool targetExists;
    bool refused() const { return owner != LinkOwner::Own; }
};

// Every place, owner and target; `skipped` says why another user's links cannot be made here,
// and the cases that need them are then left out.
struct OwnFileLinkCases {
    std::vector<OwnFileLink> cases;
    std::string skipped;
};

// Why a link cannot be given to another user here; empty when it can.
inline std::string othersLinksUnavailable() {
    if (::geteuid() == kOtherUser) return "the test runs as the user whose links it plants";
    QTemporaryDir dir;
    const QByteArray link = QFile::encodeName(dir.filePath(QStringLiteral("probe")));
    if (::symlink("nowhere", link.constData()) != 0 || ::lchown(link.constData(), kOtherUser, gid_t(-1)) != 0)
        return std::string("a link cannot be given to another user: ") + std::strerror(errno);
    return {};
}

inline OwnFileLinkCases ownFileLinks() {
    OwnFileLinkCases out;
    out.skipped = othersLinksUnavailable();
    const std::pair<LinkPlace, const char*> places[] = {{LinkPlace::FileName, "at the file's name"},
                                                         {LinkPlace::DataFolder, "at the data folder's name"}};
    const std::pair<LinkOwner, const char*> owners[] = {{LinkOwner::Own, "the user's own link"},
                                                         {LinkOwner::Other, "another user's link"},
                                                         {LinkOwner::OwnToOther, "the user's own link to another's"}};
    for (const auto& [place, where] : places)
        for (const auto& [owner, whose] : owners)
            for (const bool exists : {true, false}) {
                OwnFileLink c{std::string(whose) + " " + where + (exists ? ", to an existing file" : ", to nothing"),
                              place, owner, exists};
                if (!c.refused() || out.skipped.empty()) out.cases.push_back(c);
            }
    return out;
}

// Puts one case's links in place for its life: in the data folder, on the way to its file
// `fileName`; the far end, in a folder of its own, holds `old` as the file when the target exists.
// The data folder, when a link takes its name, is set aside and put back after.
class PlantedLink {
public:
    PlantedLink(const OwnFileLink& c, const QString& fileName, const QByteArray& old)
        : place_(c.place), folder_(platform::dataFolder()) {
        const QString real = far_.filePath(QStringLiteral("real"));
        target_ = real + "/" + fileName;
        if (c.place == LinkPlace::FileName) {
            link_ = folder_ + "/" + fileName;
            QFile::remove(link_);
            QDir().mkpath(real);
        } else {
            link_ = folder_;
            QDir().rename(folder_, aside());
        }
        if (c.targetExists) {
            QDir().mkpath(real);
            QFile file(target_);
            if (file.open(QIODevice::WriteOnly)) file.write(old);
        }
        const QString to = c.place == LinkPlace::FileName ? target_ : real;
        if (c.owner == LinkOwner::OwnToOther) {
            const QString relay = far_.filePath(QStringLiteral("relay"));
            ok_ = makeLinkOwnedBy(to, relay, kOtherUser) && makeLinkOwnedBy(relay, link_, ::geteuid());
        } else {
            ok_ = makeLinkOwnedBy(to, link_, c.owner == LinkOwner::Own ? ::geteuid() : kOtherUser);
        }
        linkBefore_ = linkNow();
    }
    ~PlantedLink() {
        if (QFileInfo(link_).isSymLink()) QFile::remove(link_);
        else QDir(link_).removeRecursively();
        if (place_ == LinkPlace::DataFolder) QDir().rename(aside(), folder_);
    }
    PlantedLink(const PlantedLink&) = delete;
    PlantedLink& operator=(const PlantedLink&) = delete;

    bool ready() const { return ok_; }
    // Where the file is once the links are followed.
    const QString& target() const { return target_; }
    // Everything at the links' far end, to show that a refusal left it as it was.
    QStringList farEnd() const { return folderPicture(far_.path()); }
    // The planted link's owner and target, or that it is gone.
    QString linkNow() const {
        struct stat st;
        if (::lstat(QFile::encodeName(link_).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return "<no link>";
        return QStringLiteral("%1 -> %2").arg(st.st_uid).arg(QFile::symLinkTarget(link_));
    }
    const QString& linkBefore() const { return linkBefore_; }

private:
    QString aside() const { return folder_ + QStringLiteral(".aside"); }

    LinkPlace place_;
    QString folder_;
    QTemporaryDir far_;
    QString link_, target_, linkBefore_;
    bool ok_ = false;
};
