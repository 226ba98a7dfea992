#pragma once
// Writes that fail as on a full or broken disk, for the tests of everything that writes a file:
// a fault the checked file writer is told to report, or the kernel's own file-size limit.
#include "platform/files/CheckedFile.h"

#include <csignal>
#include <cerrno>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <vector>

// The writer's fault seam, set while the object lives.
class InjectFileFault {
public:
    explicit InjectFileFault(std::function<int(platform::FileStep, qint64)> fault) {
        platform::setFileFaultForTests(std::move(fault));
    }
    ~InjectFileFault() { platform::setFileFaultForTests(nullptr); }
    InjectFileFault(const InjectFileFault&) = delete;
    InjectFileFault& operator=(const InjectFileFault&) = delete;
};

// The process may write no file past `bytes` while the object lives; SIGXFSZ is ignored, so a
// write past the limit fails with EFBIG (after writing what fits) instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// As on a file system without unnamed files, where the new file has a name while it is written:
// the answer of the writer's seam to its first step.
inline int namedFilesOnly(platform::FileStep step) { return step == platform::FileStep::Create ? EOPNOTSUPP : 0; }

// The writer's steps by name, in the seam's order.
inline constexpr const char* kFileStepNames[] = {"create", "proc",    "write",  "owner",
                                                  "sync",   "link",    "replace", "folder-sync"};

// The ways a write can fail, each set up while a `during` call runs: the disk full at the first
// write, a sync that fails after every write succeeded, a replace that fails after the sync, and
// the kernel's limit cutting the file after a few bytes. `named`: on a file system without
// unnamed files.
struct WriteFailure {
    std::string name;
    std::function<void(const std::function<void()>& during)> apply;
    QString reason;   // the system's, as the writer reports it
};

inline std::vector<WriteFailure> writeFailures(bool named = false) {
    using platform::FileStep;
    const auto failAt = [named](FileStep at, int error) {
        return [=](const std::function<void()>& during) {
            InjectFileFault fault([=](FileStep step, qint64) {
                return step == at ? error : named ? namedFilesOnly(step) : 0;
            });
            during();
        };
    };
    return {
        {"disk full", failAt(FileStep::Write, ENOSPC), qt_error_string(ENOSPC)},
        {"sync fails", failAt(FileStep::Sync, EIO), qt_error_string(EIO)},
        {"replace fails", failAt(FileStep::Replace, EIO), qt_error_string(EIO)},
        {"file-size limit",
         [named](const std::function<void()>& during) {
             InjectFileFault fault([named](FileStep step, qint64) { return named ? namedFilesOnly(step) : 0; });
             FileSizeLimit limit(4);
             during();
         },
         qt_error_string(EFBIG)},
    };
}
