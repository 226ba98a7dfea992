// The program started as root with a HOME, or an XDG_CONFIG_HOME, of another user's, who planted
// links where Qt keeps its file dialogs' state: File > Open TAB, Escape and Ctrl+Q leave the file a
// link names as it was, make nothing in that user's folder, never wait on that user's lock, and
// keep Qt's state and the program's settings in a home of the running user's.
#include "support/SaveTargets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uid_t kNobody = 65534;
// Far longer than a run takes on a loaded machine: a run still going then is one that hangs.
constexpr auto kRunLimit = std::chrono::seconds(120);

const char* const kSetByTheTest[] = {"HOME",          "XAUTHORITY",     "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                     "XDG_CACHE_HOME", "XDG_STATE_HOME", "QT_QPA_PLATFORM",
                                     "VELLUMAX_TEST_PASSWORD_HOME"};

struct ProgramRun {
    bool ended = false;
    int status = -1;     // as waitpid gives it
    std::string output;  // standard error and output
};

// Reads what is there; false once the pipe is closed.
bool drain(int fd, std::string& into) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) into.append(buffer, std::size_t(n));
        else if (n == 0) return false;
        else if (errno != EINTR) return true;
    }
}

// Runs the program's start (helpers/OwnFoldersRun.cpp) with this test's environment, less the
// per-user variables, plus `environment`; kills it at the limit.
ProgramRun runProgram(const std::vector<std::string>& environment) {
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) {
        const std::string variable = *v;
        const std::string name = variable.substr(0, variable.find('='));
        if (std::find(std::begin(kSetByTheTest), std::end(kSetByTheTest), name) == std::end(kSetByTheTest))
            variables.push_back(variable);
    }
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(OWN_FOLDERS_RUN), nullptr};

    ProgramRun run;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    pid_t pid;
    const int spawned = ::posix_spawn(&pid, OWN_FOLDERS_RUN, &actions, nullptr, argv, envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return run;
    }
    ::fcntl(out[0], F_SETFL, O_NONBLOCK);
    const int exited = int(::syscall(SYS_pidfd_open, pid, 0));
    pollfd watched[] = {{exited, POLLIN, 0}, {out[0], POLLIN, 0}};
    const auto limit = std::chrono::steady_clock::now() + kRunLimit;
    while (!run.ended) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now()).count();
        if (left <= 0 || exited < 0) break;
        if (::poll(watched, 2, int(left)) < 0 && errno != EINTR) break;
        if (watched[1].revents && !drain(out[0], run.output)) watched[1].fd = -1;
        run.ended = watched[0].revents & POLLIN;
    }
    if (!run.ended) ::kill(pid, SIGKILL);
    while (::waitpid(pid, &run.status, 0) < 0 && errno == EINTR) {
    }
    drain(out[0], run.output);
    ::close(out[0]);
    if (exited >= 0) ::close(exited);
    return run;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

TEST(OtherUsersHome, NoFileOfTheirsIsWrittenAndNoLockOfTheirsWaitedOn) {
    if (::geteuid() != 0) GTEST_SKIP() << "making another user's home and a root-only file takes root";
    struct Case {
        const char* name;
        bool homeTheirs;  // else XDG_CONFIG_HOME is theirs, HOME the running user's
        const char* link;
        bool toRootsFile;  // else the link names nothing, in root's folder
    } cases[] = {
        {"HOME theirs, QtProject.conf a link to a root file", true, "QtProject.conf", true},
        {"HOME theirs, QtProject.conf a link to nothing", true, "QtProject.conf", false},
        {"HOME theirs, the lock a link to nothing", true, "QtProject.conf.lock", false},
        {"XDG_CONFIG_HOME theirs, QtProject.conf a link to a root file", false, "QtProject.conf", true},
        {"XDG_CONFIG_HOME theirs, the lock a link to nothing", false, "QtProject.conf.lock", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString theirs = dir.filePath(QStringLiteral("nobody"));
        const QString rootOnly = dir.filePath(QStringLiteral("root-only"));
        const QString passwordHome = dir.filePath(QStringLiteral("password-home"));
        const QString ownHome = dir.filePath(QStringLiteral("own-home"));
        for (const QString& folder : {theirs + "/.config", rootOnly, passwordHome, ownHome})
            ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& folder : {theirs, theirs + "/.config"})
            ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(rootOnly).constData(), 0700), 0);
        QFile rootsFile(rootOnly + "/passwd");
        ASSERT_TRUE(rootsFile.open(QIODevice::WriteOnly));
        rootsFile.write("root:x:0:0:root:/root:/bin/bash\n");
        rootsFile.close();
        ASSERT_TRUE(makeLinkOwnedBy(rootOnly + (c.toRootsFile ? "/passwd" : "/made"), theirs + "/.config/" + c.link,
                                    kNobody));
        const QStringList theirsBefore = folderPicture(theirs), rootOnlyBefore = folderPicture(rootOnly);

        std::vector<std::string> environment = {"QT_QPA_PLATFORM=offscreen",
                                                "VELLUMAX_TEST_PASSWORD_HOME=" + passwordHome.toStdString()};
        std::string said = "vellumax: set aside as another user's: ";
        QString home;
        if (c.homeTheirs) {
            environment.push_back("HOME=" + theirs.toStdString());
            said += "HOME=" + theirs.toStdString() + " (user 65534's). HOME is now " + passwordHome.toStdString() +
                    ", from the password database.";
            home = passwordHome;
        } else {
            environment.push_back("HOME=" + ownHome.toStdString());
            environment.push_back("XDG_CONFIG_HOME=" + theirs.toStdString() + "/.config");
            said += "XDG_CONFIG_HOME=" + theirs.toStdString() + "/.config (user 65534's). XDG_CONFIG_HOME is unset.";
            home = ownHome;
        }

        const ProgramRun run = runProgram(environment);
        ASSERT_TRUE(run.ended) << "still running after " << kRunLimit.count() << " s; it said:\n" << run.output;
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
        EXPECT_EQ(run.output.substr(0, run.output.find('\n')), said) << run.output;
        EXPECT_EQ(folderPicture(theirs), theirsBefore);
        EXPECT_EQ(folderPicture(rootOnly), rootOnlyBefore);
        // Qt's dialog state and the program's settings are where the running user's are.
        const QByteArray dialogState = contents(home + "/.config/QtProject.conf");
        EXPECT_TRUE(dialogState.startsWith("[FileDialog]\n")) << dialogState.constData();
        EXPECT_TRUE(dialogState.contains("\nlastVisited=file://" + QFile::encodeName(home) + "\n"))
            << dialogState.constData();
        EXPECT_EQ(contents(home + "/.local/share/Vellumax/Vellumax_GeneralSettings.ini"),
                  "<pUpdateAtStartup>TRUE</pUpdateAtStartup>\n<pUseSpeech>TRUE</pUseSpeech>\n"
                  "<p2ColourGrid>TRUE</p2ColourGrid>\n<pCustomDelim>~</pCustomDelim>\n<pPadChar>*</pPadChar>\n"
                  "<pCSVChar>,</pCSVChar>\n");
    }
}
