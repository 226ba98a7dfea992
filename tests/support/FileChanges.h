#pragma once
// A file changed by "another program" while it is read, at a point the test chooses: just before
// the first read that reaches past a given byte, whichever thread makes it; and reads that end
// before the file does.
#include "platform/files/FileReads.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <unistd.h>

class ChangeFileWhenRead {
public:
    // `change` runs once; reads made meanwhile on other threads wait for it. With `startingThere`,
    // it runs before the first read that starts at or past `at` instead.
    ChangeFileWhenRead(qint64 at, std::function<void()> change, bool startingThere = false)
        : state_(std::make_shared<State>()) {
        state_->change = std::move(change);
        platform::setFileReadHookForTests([state = state_, at, startingThere](qint64 offset, qint64 size) {
            std::lock_guard lock(state->mutex);
            const bool reached = startingThere ? offset >= at : offset + size > at;
            if (state->done || !reached) return size;
            state->done = true;
            state->change();
            return size;
        });
    }
    ~ChangeFileWhenRead() { platform::setFileReadHookForTests(nullptr); }
    ChangeFileWhenRead(const ChangeFileWhenRead&) = delete;
    ChangeFileWhenRead& operator=(const ChangeFileWhenRead&) = delete;

    bool changed() const {
        std::lock_guard lock(state_->mutex);
        return state_->done;
    }

private:
    struct State {
        std::mutex mutex;
        bool done = false;
        std::function<void()> change;
    };
    std::shared_ptr<State> state_;
};

// The file at `path` is cut to its first `to` bytes (to `at` when not given) as a read reaches past
// its first `at` bytes.
class CutFileWhenRead : public ChangeFileWhenRead {
public:
    CutFileWhenRead(const QString& path, qint64 at) : CutFileWhenRead(path, at, at) {}
    CutFileWhenRead(const QString& path, qint64 at, qint64 to)
        : ChangeFileWhenRead(at, [name = QFile::encodeName(path), to] { (void)::truncate(name.constData(), to); }) {}
};

// Every file's reads end at byte `end`, whatever its size, as a pseudo-file's do (/sys reports
// 4096 bytes for a few). The size the system reports stays what it is.
class ReadsEndAt {
public:
    explicit ReadsEndAt(qint64 end) {
        platform::setFileReadHookForTests(
            [end](qint64 offset, qint64 size) { return std::clamp<qint64>(end - offset, 0, size); });
    }
    ~ReadsEndAt() { platform::setFileReadHookForTests(nullptr); }
    ReadsEndAt(const ReadsEndAt&) = delete;
    ReadsEndAt& operator=(const ReadsEndAt&) = delete;
};
