#pragma once
// Ordinary threads for work that touches no widget and no shared state: pieces of one job run side
// by side while the calling thread takes pieces too, and the call returns when all are done.
#include <functional>

namespace platform {

// Threads that can work at once, the caller included: the processors this process may run on.
int workerThreads();

// Runs piece(0) .. piece(count - 1), each once, on the workers and the calling thread, and returns
// when every piece has ended. The first exception a piece throws is thrown again here, after the
// others have ended. One call at a time; a piece must not call it again.
void runPieces(int count, const std::function<void(int piece)>& piece);

// Test seam: this many threads (the caller included), whatever the processors; 0 restores the default.
void setWorkerThreadsForTests(int threads);

} // namespace platform
