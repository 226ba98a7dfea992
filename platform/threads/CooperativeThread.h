#pragma once
// Cooperative threads: each runs on its own fiber on the GUI thread and gives way only at yield().
#include <cstdint>
#include <exception>
#include <functional>

namespace platform {

class Thread {
public:
    Thread();
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Time slice grows with priority: 20 gives about 10 ms before a yield switches.
    int Priority = 5;

    // Hands the thread to the scheduler, which owns it from here and deletes it when its run event ends.
    void Run();

protected:
    virtual void Event_Run() = 0;

private:
    friend class Scheduler;
    struct Fiber;
    Fiber* fiber_ = nullptr;
};

// Gives way to the event loop when the running thread's slice is used up; a no-op outside a thread.
void yield();

// The same, looking at the clock at once: for callers that give way after a stretch of work
// rather than after every cell.
void yieldIfDue();

// Gives way at once, whatever is left of the slice (for waits on user input or I/O).
void yieldNow();

bool inThread();

// Number of threads started and not yet ended.
int runningThreadCount();

// Where an exception leaving a run event goes; set by the application at start.
using UnhandledExceptionHandler = std::function<void(std::exception_ptr)>;
void setUnhandledExceptionHandler(UnhandledExceptionHandler handler);

// Runs the event loop until every thread has ended or the time is up (tests and the bench).
bool waitForThreads(int timeoutMs = 600000);

// Tests: the monotonic clock, in nanoseconds, that time slices are measured on (nullptr: the real one).
using SliceClock = std::int64_t (*)();
void setSliceClock(SliceClock clock);

} // namespace platform
