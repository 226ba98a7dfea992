// A save that dies (SIGKILL) at the step it is told, for the tests of what a killed save leaves,
// and of what a save does as a user who is not root.
//   killed_save TARGET STEP [named|unnamed [UID]]
// writes three pieces of 100,000 bytes to TARGET and is killed as STEP begins (a step's name from
// kFileStepNames; write: the second one; none: never, the save runs to its end); "named": as on a
// file system without unnamed files; UID: started as root, it runs as that user (and group of the
// same number). Prints why the save failed. Exits 0 when it saved, 1 when the save failed, 2 on a
// bad command line, 3 when it could not become UID.
#include "platform/files/CheckedFile.h"
#include "tests/support/FileFaults.h"

#include <QByteArray>
#include <QFile>

#include <grp.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool becomeUser(const char* uid) {
    if (::geteuid() != 0) return true;
    const auto id = static_cast<uid_t>(std::strtoul(uid, nullptr, 10));
    return ::setgroups(0, nullptr) == 0 && ::setgid(id) == 0 && ::setuid(id) == 0;
}

} // namespace

int main(int argc, char** argv) {
    using platform::FileStep;
    if (argc < 3) return 2;
    int killAt = -1;
    for (int k = 0; k < int(std::size(kFileStepNames)); ++k)
        if (std::strcmp(argv[2], kFileStepNames[k]) == 0) killAt = k;
    if (killAt < 0 && std::strcmp(argv[2], "none") != 0) return 2;
    const bool named = argc > 3 && std::strcmp(argv[3], "named") == 0;
    if (argc > 4 && !becomeUser(argv[4])) return 3;
    platform::setFileFaultForTests([=](FileStep step, qint64 offset) {
        if (int(step) == killAt && (step != FileStep::Write || offset > 0)) ::raise(SIGKILL);
        return named ? namedFilesOnly(step) : 0;
    });
    platform::CheckedFile file(QFile::decodeName(argv[1]));
    const QByteArray piece(100000, 'n');
    bool saved = file.open(QIODevice::WriteOnly);
    for (int k = 0; saved && k < 3; ++k) saved = file.write(piece) == piece.size();
    saved = saved && file.commit();
    if (!saved) std::fputs(file.errorString().toLocal8Bit().constData(), stdout);
    return saved ? 0 : 1;
}
