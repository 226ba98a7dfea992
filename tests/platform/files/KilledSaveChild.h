#pragma once
// Runs the killed_save helper (helpers/KilledSave.cpp) as a child process, as another user where
// a test needs one: a save that dies at a chosen step, or a whole save as a user who is not root.
#include "support/ChildProcess.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

// Runs the killed_save helper on `path` (see its head), as `user` when one is given.
inline Child runKilledSave(const QString& path, const char* step, bool named, std::optional<uid_t> user = {}) {
    std::vector<std::string> argv{KILLED_SAVE, QFile::encodeName(path).toStdString(), step,
                                  named ? "named" : "unnamed"};
    if (user) argv.push_back(std::to_string(*user));
    ChildProcess child(std::move(argv));
    return child.finish();
}

// The user a child runs as to meet the refusals root never meets: under root, nobody's number; any
// other user is one already.
inline uid_t unprivilegedUser() { return ::geteuid() == 0 ? 65534 : ::geteuid(); }

// Makes `path` that user's (with the group of the same number), unless it is so already.
inline bool giveToUnprivilegedUser(const QByteArray& path) {
    return ::geteuid() != 0 || ::chown(path.constData(), unprivilegedUser(), unprivilegedUser()) == 0;
}
