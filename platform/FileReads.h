#pragma once
// Reading a data file at given places, with a test seam in front of every read: tests change the
// file between two reads (cut it short, make it grow) at a point they choose.
#include <QtGlobal>

#include <functional>

namespace platform {

// Reads up to `size` bytes of the open file `fd` from byte `offset` on, again after an
// interruption. The bytes read; 0 at the end of the file; -1 on an error, with errno set.
qint64 readAt(int fd, char* data, qint64 size, qint64 offset);

// Test seam: called before each readAt() with the bytes it asks for, on the thread that reads
// (a worker's, too). nullptr restores.
void setFileReadHookForTests(std::function<void(qint64 offset, qint64 size)> hook);

} // namespace platform
