#pragma once
// Reading files: regular files only, at given places, with a test seam in front of every read:
// tests change the file between two reads (cut it short, make it grow) at a point they choose.
#include "platform/FileDescriptor.h"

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
// size as opened.
FileDescriptor openRegularFile(const QString& path, QString& error, qint64& size);

// The whole of a regular file opened as openRegularFile() opens it; nothing, with the reason in
// `error`, when it cannot be opened or read.
std::optional<QByteArray> readRegularFile(const QString& path, QString& error);

// Reads up to `size` bytes of the open file `fd` from byte `offset` on, again after an
// interruption. The bytes read; 0 at the end of the file; -1 on an error, with errno set.
qint64 readAt(int fd, char* data, qint64 size, qint64 offset);

// Test seam: called before each readAt() with the bytes it asks for, on the thread that reads
// (a worker's, too). nullptr restores.
void setFileReadHookForTests(std::function<void(qint64 offset, qint64 size)> hook);

} // namespace platform
