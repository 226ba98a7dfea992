#pragma once
// Helper programs of the tests run as child processes: started, what they print read to the end,
// and how they ended.
#include "platform/files/FileDescriptor.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

// How a child process ended.
struct Child {
    int status = -1;   // as waitpid gives it
    std::string said;  // what it printed
};

inline bool killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
inline bool exitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// One child running: its standard output comes to this process.
class ChildProcess {
public:
    // Starts `argv` (the program's path first) with this process's environment; its standard input
    // is `input` when one is given.
    explicit ChildProcess(std::vector<std::string> argv, int input = -1) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        reading_.reset(out[0]);
        platform::FileDescriptor writing(out[1]);
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, writing.get(), STDOUT_FILENO);
        if (input >= 0) ::posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
        if (::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
        ::posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() { finish(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }

    // Reads what it prints until it ends, and waits for it (once; later calls answer the same).
    const Child& finish() {
        if (pid_ <= 0) return child_;
        char buffer[256];
        for (ssize_t n; (n = ::read(reading_.get(), buffer, sizeof buffer)) != 0;) {
            if (n > 0) child_.said.append(buffer, static_cast<std::size_t>(n));
            else if (errno != EINTR) break;
        }
        while (::waitpid(pid_, &child_.status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return child_;
    }

private:
    platform::FileDescriptor reading_;
    pid_t pid_ = -1;
    Child child_;
};
