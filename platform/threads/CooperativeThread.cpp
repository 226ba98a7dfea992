#include "platform/threads/CooperativeThread.h"

#include <QEventLoop>
#include <QTimer>

#include <boost/context/fiber.hpp>
#include <boost/context/stack_context.hpp>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <utility>

#if defined(VELLUMAX_ASAN_FIBERS)
#include <sanitizer/common_interface_defs.h>
#endif
#if defined(VELLUMAX_TSAN_FIBERS)
#include <sanitizer/tsan_interface.h>
#endif

namespace ctx = boost::context;

namespace platform {

namespace {

// A modal dialog opened from a thread runs Qt's event loop on the fiber's stack.
constexpr std::size_t kStackSize = 8u * 1024u * 1024u;

// Own stack allocator, so the bounds can be handed to AddressSanitizer at each switch.
struct HeapStack {
    const void** bottom;
    std::size_t* size;
    ctx::stack_context allocate() {
        void* base = std::malloc(kStackSize);
        if (!base) throw std::bad_alloc();
        *bottom = base;
        *size = kStackSize;
        ctx::stack_context sc;
        sc.size = kStackSize;
        sc.sp = static_cast<char*>(base) + kStackSize;
        return sc;
    }
    void deallocate(ctx::stack_context& sc) noexcept {
        std::free(static_cast<char*>(sc.sp) - sc.size);
    }
};

UnhandledExceptionHandler& handlerSlot() {
    static UnhandledExceptionHandler handler;
    return handler;
}

SliceClock& sliceClock() {
    static SliceClock clock = nullptr;
    return clock;
}

// ThreadSanitizer keeps a context per fiber and is told of each jump just before it makes it; the
// switch also orders what one fiber did before what the next one does, as the single OS thread does.
#if defined(VELLUMAX_TSAN_FIBERS)
void* tsanCurrentFiber() { return __tsan_get_current_fiber(); }
void* tsanCreateFiber() { return __tsan_create_fiber(0); }
void tsanDestroyFiber(void* fiber) { __tsan_destroy_fiber(fiber); }
void tsanSwitchTo(void* fiber) { __tsan_switch_to_fiber(fiber, 0); }
#else
void* tsanCurrentFiber() { return nullptr; }
void* tsanCreateFiber() { return nullptr; }
void tsanDestroyFiber(void*) {}
void tsanSwitchTo(void*) {}
#endif

std::int64_t monotonicNs() {
    if (const SliceClock clock = sliceClock()) return clock();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

struct Thread::Fiber {
    ctx::fiber fiber;    // the thread's own context while it is suspended
    ctx::fiber caller;   // the root context while the thread runs
    bool finished = false;
    std::exception_ptr error;
    const void* stackBottom = nullptr;
    std::size_t stackSize = 0;
    void* tsanFiber = nullptr;  // ThreadSanitizer's context for this fiber, once it is made

    Fiber() = default;
    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;
    ~Fiber() {
        if (tsanFiber) tsanDestroyFiber(tsanFiber);
    }
};

class Scheduler : public QObject {
public:
    static Scheduler& instance() {
        static Scheduler* s = new Scheduler;
        return *s;
    }

    void add(Thread* t) {
        queue_.push_back(t);
        schedule();
    }

    Thread* current() const { return current_; }
    int count() const { return static_cast<int>(queue_.size()) + (current_ ? 1 : 0); }

    void yieldFromFiber() {
        Thread* t = current_;
        Thread::Fiber* f = t->fiber_;
        switchOut(f, [&] {
            tsanSwitchTo(rootTsanFiber_);
            f->caller = std::move(f->caller).resume();
        });
    }

    // Checked on every yield: cheap counter, clock only every few hundred calls.
    std::uint32_t yieldCounter = 0;
    std::int64_t sliceEndNs = 0;

private:
    Scheduler() {
        timer_.setSingleShot(true);
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
    }

    void schedule() {
        if (!timer_.isActive() && !queue_.empty()) timer_.start();
    }

    template <typename F>
    void switchOut([[maybe_unused]] Thread::Fiber* f, F&& doSwitch) {
#if defined(VELLUMAX_ASAN_FIBERS)
        void* fake = nullptr;
        __sanitizer_start_switch_fiber(&fake, rootBottom_, rootSize_);
        doSwitch();
        __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#else
        doSwitch();
#endif
    }

    // Resumes one thread for one slice; only ever called from the root context.
    void step() {
        if (current_ || queue_.empty()) return;
        Thread* t = queue_.front();
        queue_.pop_front();
        current_ = t;
        Thread::Fiber* f = t->fiber_;
        const double sliceMs = t->Priority > 0 ? t->Priority * 0.5 : 0.5;
        sliceEndNs = monotonicNs() + static_cast<std::int64_t>(sliceMs * 1e6);
        yieldCounter = 0;
        rootTsanFiber_ = tsanCurrentFiber();

        if (!f->fiber) {
            // Making the fiber jumps onto its stack and back once: announced as the fiber's own.
            f->tsanFiber = tsanCreateFiber();
            tsanSwitchTo(f->tsanFiber);
            f->fiber = ctx::fiber(std::allocator_arg, HeapStack{&f->stackBottom, &f->stackSize}, [t, f](ctx::fiber&& caller) {
#if defined(VELLUMAX_ASAN_FIBERS)
                __sanitizer_finish_switch_fiber(nullptr, &Scheduler::instance().rootBottom_,
                                                &Scheduler::instance().rootSize_);
#endif
                f->caller = std::move(caller);
                try {
                    t->Event_Run();
                } catch (...) {
                    f->error = std::current_exception();
                }
                f->finished = true;
#if defined(VELLUMAX_ASAN_FIBERS)
                __sanitizer_start_switch_fiber(nullptr, Scheduler::instance().rootBottom_,
                                               Scheduler::instance().rootSize_);
#endif
                // ThreadSanitizer is not switched back here but by the root when the fiber has
                // ended: the frames that end it are still left on the fiber's own context.
                return std::move(f->caller);
            });
            tsanSwitchTo(rootTsanFiber_);
        }
        resumeFiber(f);
        if (f->finished) tsanSwitchTo(rootTsanFiber_);  // an ended fiber does not switch back itself
        current_ = nullptr;

        if (f->finished) {
            std::exception_ptr error = f->error;
            delete t;
            if (error) {
                if (auto& h = handlerSlot()) h(error);
            }
        } else {
            queue_.push_back(t);
        }
        schedule();
        if (queue_.empty()) emitIdle();
    }

    void resumeFiber(Thread::Fiber* f) {
        tsanSwitchTo(f->tsanFiber);
#if defined(VELLUMAX_ASAN_FIBERS)
        void* fake = nullptr;
        // The fiber's stack: our own allocation, its top kept in the fiber's record.
        __sanitizer_start_switch_fiber(&fake, f->stackBottom, f->stackSize);
        f->fiber = std::move(f->fiber).resume();
        __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#else
        f->fiber = std::move(f->fiber).resume();
#endif
    }

    void emitIdle() {
        for (auto* loop : idleWaiters_) loop->quit();
    }

public:
    std::deque<Thread*> queue_;
    Thread* current_ = nullptr;
    QTimer timer_;
    std::vector<QEventLoop*> idleWaiters_;
    const void* rootBottom_ = nullptr;
    std::size_t rootSize_ = 0;
    void* rootTsanFiber_ = nullptr;
};

Thread::Thread() : fiber_(new Fiber) {}

Thread::~Thread() { delete fiber_; }

void Thread::Run() { Scheduler::instance().add(this); }

void yield() {
    Scheduler& s = Scheduler::instance();
    if (!s.current()) return;
    if ((++s.yieldCounter & 0xFF) != 0) return;
    if (monotonicNs() < s.sliceEndNs) return;
    s.yieldFromFiber();
}

void yieldIfDue() {
    Scheduler& s = Scheduler::instance();
    if (!s.current() || monotonicNs() < s.sliceEndNs) return;
    s.yieldFromFiber();
}

void yieldNow() {
    Scheduler& s = Scheduler::instance();
    if (!s.current()) return;
    s.yieldFromFiber();
}

bool inThread() { return Scheduler::instance().current() != nullptr; }

int runningThreadCount() { return Scheduler::instance().count(); }

void setSliceClock(SliceClock clock) { sliceClock() = clock; }

void setUnhandledExceptionHandler(UnhandledExceptionHandler handler) {
    handlerSlot() = std::move(handler);
}

bool waitForThreads(int timeoutMs) {
    Scheduler& s = Scheduler::instance();
    if (s.count() == 0) return true;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(timeoutMs);
    s.idleWaiters_.push_back(&loop);
    while (s.count() != 0 && guard.isActive()) loop.exec();
    std::erase(s.idleWaiters_, &loop);
    return s.count() == 0;
}

} // namespace platform
