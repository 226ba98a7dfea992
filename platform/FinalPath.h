#pragma once
// What a path finally names when it ends in symbolic links.
#include <QByteArray>

namespace platform {

// Follows every symbolic link at the end of `path` (a relative one from the folder of the link
// that holds it) until a name that is not a link, which need not exist: a link that points nowhere
// stands for the file it would make. Returns 0, or the system's reason it cannot be followed
// (ELOOP past the system's limit of links, as a loop ends).
int followLinks(QByteArray& path);

} // namespace platform
