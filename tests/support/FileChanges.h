#pragma once
// A file changed by "another program" while it is read, at a point the test chooses: just before
// the first read that reaches past a given byte, whichever thread makes it.
#include "platform/FileReads.h"

#include <QFile>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <unistd.h>

class ChangeFileWhenRead {
public:
    // `change` runs once; reads made meanwhile on other threads wait for it.
    ChangeFileWhenRead(qint64 at, std::function<void()> change) : state_(std::make_shared<State>()) {
        state_->change = std::move(change);
        platform::setFileReadHookForTests([state = state_, at](qint64 offset, qint64 size) {
            std::lock_guard lock(state->mutex);
            if (state->done || offset + size <= at) return;
            state->done = true;
            state->change();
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

// The file at `path` is cut to its first `at` bytes as a read reaches past them.
class CutFileWhenRead : public ChangeFileWhenRead {
public:
    CutFileWhenRead(const QString& path, qint64 at)
        : ChangeFileWhenRead(at, [name = QFile::encodeName(path), at] { (void)::truncate(name.constData(), at); }) {}
};
