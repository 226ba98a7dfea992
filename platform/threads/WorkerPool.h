#pragma once
// Ordinary threads for work that touches no widget and no shared state: pieces of one job run side
// by side while the calling thread takes pieces too, and the call returns when all are done.
#include <functional>
#include <memory>

namespace platform {

// Threads that can work at once, the caller included: the processors this process may run on.
int workerThreads();

// Runs piece(0) .. piece(count - 1), each once, on the workers and the calling thread, and returns
// when every piece has ended. The first exception a piece throws is thrown again here, after the
// others have ended. One call at a time; a piece must not call it again.
void runPieces(int count, const std::function<void(int piece)>& piece);

// Pieces started on the workers while the calling thread does something else (gives way to the
// window), then takes the pieces left and waits: finish(), which throws again the first exception a
// piece threw. A runPieces() or another start on this thread meanwhile finishes this batch first;
// so does the destructor, if finish() was not called. With no worker to take them, the pieces run
// at once, in the constructor.
class StartedPieces {
public:
    StartedPieces(int count, std::function<void(int piece)> piece);
    ~StartedPieces();
    StartedPieces(const StartedPieces&) = delete;
    StartedPieces& operator=(const StartedPieces&) = delete;
    void finish();

    struct State;

private:
    std::unique_ptr<State> d;
};

// Test seam: this many threads (the caller included), whatever the processors; 0 restores the default.
void setWorkerThreadsForTests(int threads);
// Test seam: handing pieces to the workers throws std::system_error where starting a worker thread
// would throw it when the system has none to give.
void setWorkerStartFailsForTests(bool fail);

} // namespace platform
