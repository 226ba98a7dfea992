#pragma once
// Reading files: regular files only, at given places, with a test seam in front of every read:
// tests change the file between two reads (cut it short, make it grow) at a point they choose, or
// make the reads end before the file's size, as a pseudo-file's do.
#include "platform/files/FileDescriptor.h"
#include "platform/files/LinkWalk.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace platform {

// Opens `path` for reading when it names a regular file; a FIFO, a device, a socket or a folder is
// refused at once, since reading one could wait for ever or never end. Opening does not wait
// either (a FIFO without a writer), and the check is made on what was opened, not on the name.
// On a refusal the descriptor is not valid and `error` says why; otherwise `size` is the file's
// size as opened. With a `rule`, the path is walked by it (LinkWalk.h) and a link it does not
// follow is refused too.
FileDescriptor openRegularFile(const QString& path, QString& error, qint64& size, const LinkRule* rule = nullptr);

// The whole of a regular file opened as openRegularFile() opens it; nothing, with the reason in
// `error`, when it cannot be opened or read.
std::optional<QByteArray> readRegularFile(const QString& path, QString& error, const LinkRule* rule = nullptr);

// Reads up to `size` bytes of the open file `fd` from byte `offset` on, again after an
// interruption. The bytes read; 0 at the end of the file; -1 on an error, with errno set.
qint64 readAt(int fd, char* data, qint64 size, qint64 offset);

// Whether a reading of the open file `fd` that ended at byte `end` was cut short by another
// program: it ended before `sizeAtOpen`, and the file is smaller than that now. A file whose reads
// end before the size it reports (a pseudo-file: /sys reports 4096 bytes for a few) was not.
bool endedCutShort(int fd, qint64 sizeAtOpen, qint64 end);

// Test seam: called before each readAt() with the bytes it asks for, on the thread that reads
// (a worker's, too); it answers how many of them the read may give (fewer than asked: the reads
// end sooner than the file). nullptr restores.
void setFileReadHookForTests(std::function<qint64(qint64 offset, qint64 size)> hook);

} // namespace platform
