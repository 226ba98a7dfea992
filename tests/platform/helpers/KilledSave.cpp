// A save that dies (SIGKILL) at the step it is told, for the tests of what a killed save leaves.
//   killed_save TARGET STEP [named]
// writes three pieces of 100,000 bytes to TARGET and is killed as STEP begins (create, owner,
// write: the second one, sync, link, replace, folder-sync); "named": as on a file system without
// unnamed files. Exits 0 when it saved, 1 when the save failed, 2 on a bad command line.
#include "platform/CheckedFile.h"

#include <QByteArray>
#include <QFile>

#include <csignal>
#include <cerrno>
#include <cstring>

int main(int argc, char** argv) {
    using platform::FileStep;
    static const char* const kSteps[] = {"create", "owner", "write", "sync", "link", "replace", "folder-sync"};
    if (argc < 3) return 2;
    int killAt = -1;
    for (int k = 0; k < int(std::size(kSteps)); ++k)
        if (std::strcmp(argv[2], kSteps[k]) == 0) killAt = k;
    if (killAt < 0) return 2;
    const bool named = argc > 3 && std::strcmp(argv[3], "named") == 0;
    platform::setFileFaultForTests([=](FileStep step, qint64 offset) {
        if (int(step) == killAt && (step != FileStep::Write || offset > 0)) ::raise(SIGKILL);
        return named && step == FileStep::Create ? EOPNOTSUPP : 0;
    });
    platform::CheckedFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::WriteOnly)) return 1;
    const QByteArray piece(100000, 'n');
    for (int k = 0; k < 3; ++k)
        if (file.write(piece) != piece.size()) return 1;
    return file.commit() ? 0 : 1;
}
