#pragma once
// Runs the killed_save helper (helpers/KilledSave.cpp) as a child process, as another user where
// a test needs one: a save that dies at a chosen step, or a whole save as a user who is not root.
#include "platform/FileDescriptor.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

// How a run of the killed_save helper ended.
struct Child {
    int status = -1;   // as waitpid gives it
    std::string said;  // what it printed
};

inline bool killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
inline bool exitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// Runs the killed_save helper on `path` (see its head), as `user` when one is given.
inline Child runKilledSave(const QString& path, const char* step, bool named, std::optional<uid_t> user = {}) {
    const QByteArray file = QFile::encodeName(path);
    std::string uid = user ? std::to_string(*user) : std::string();
    std::vector<char*> argv{const_cast<char*>(KILLED_SAVE), const_cast<char*>(file.constData()),
                            const_cast<char*>(step), const_cast<char*>(named ? "named" : "unnamed")};
    if (user) argv.push_back(uid.data());
    argv.push_back(nullptr);
    Child child;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return child;
    platform::FileDescriptor reading(out[0]), writing(out[1]);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, writing.get(), STDOUT_FILENO);
    pid_t pid;
    const int spawned = ::posix_spawn(&pid, KILLED_SAVE, &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    writing.reset();
    if (spawned != 0) return child;
    char buffer[256];
    for (ssize_t n; (n = ::read(reading.get(), buffer, sizeof buffer)) != 0;) {
        if (n > 0) child.said.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR) break;
    }
    while (::waitpid(pid, &child.status, 0) < 0 && errno == EINTR) {
    }
    return child;
}

// The user a child runs as to meet the refusals root never meets: under root, nobody's number; any
// other user is one already.
inline uid_t unprivilegedUser() { return ::geteuid() == 0 ? 65534 : ::geteuid(); }

// Makes `path` that user's (with the group of the same number), unless it is so already.
inline bool giveToUnprivilegedUser(const QByteArray& path) {
    return ::geteuid() != 0 || ::chown(path.constData(), unprivilegedUser(), unprivilegedUser()) == 0;
}
