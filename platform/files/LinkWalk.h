#pragma once
// Finds the file a path names as the system would, one name at a time, but follows no symbolic
// link that would let another user choose where a write goes:
//  - in a sticky folder that everyone may write (/tmp), only a link of the writer's own or of the
//    folder's owner is followed, whatever the system's own setting for such links says (the
//    walk follows links itself, so that setting never applies to it);
//  - a link of another user's is never followed to make a file that does not exist yet;
//  - below a folder of the caller's choosing (the program's own files), only the writer's own
//    links are followed.
// A link is looked at and read through one descriptor of it, so a link swapped in after the look
// cannot redirect the walk.
#include "platform/files/FileDescriptor.h"

#include <QByteArray>

#include <functional>
#include <string>

namespace platform {

struct LinkRule {
    // Below this folder, a path `path` begins with, only the writer's own links are followed.
    // Empty: only the rules for any write hold.
    QByteArray ownLinksBelow;
    // Folders missing on the way are made.
    bool makeFolders = false;
    // A link at the path's end is followed; else it is the file found (to be removed, say).
    bool followLinkAtEnd = true;
};

struct FoundFile {
    FileDescriptor folder;    // the folder that holds the file, opened as a path only
    std::string name;         // the file's name there: no link but as the rule says; it need not exist
    bool exists = false;
    QByteArray path;          // the path with the links at its end followed as text, as a user knows it
    QByteArray physicalPath;  // a path to the same file through no link at all
};

// 0, or the system's reason the path cannot be walked: EACCES for a link the rules do not
// follow, ELOOP past the system's limit of links, EISDIR for a path that names a folder, ENOENT,
// ENOTDIR and the like as the system gives them.
int findFile(const QByteArray& path, FoundFile& found, const LinkRule& rule = {});

// Test seam: called with the path of each link after it was looked at and before it is read.
// nullptr restores.
void setLinkLookedAtForTests(std::function<void(const QByteArray& link)> hook);

} // namespace platform
