#pragma once
// SQLite sleeps only while a connection waits for a lock another holds (its busy handler), and it
// sleeps through its file layer. While this object lives, connections opened go through a copy of
// the default layer whose sleep is counted, so that a test can see a connection wait and act then.
// A test may also step in, on the connection's thread, as it opens a database file, deletes a
// file or sleeps: the hooks are set before any connection is opened.
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class SqliteSleeps {
public:
    SqliteSleeps() {
        base_ = sqlite3_vfs_find(nullptr);
        layer_ = *base_;
        layer_.zName = "vx_counted_sleeps";
        layer_.pNext = nullptr;
        layer_.xSleep = &sleep;
        layer_.xOpen = &open;
        layer_.xDelete = &remove;
        current_ = this;
        sqlite3_vfs_register(&layer_, 1);
    }
    // Only once every connection opened meanwhile is closed.
    ~SqliteSleeps() {
        sqlite3_vfs_unregister(&layer_);
        current_ = nullptr;
    }
    SqliteSleeps(const SqliteSleeps&) = delete;
    SqliteSleeps& operator=(const SqliteSleeps&) = delete;

    int count() const {
        std::lock_guard lock(mutex_);
        return count_;
    }
    // Waits until a connection sleeps or `stop` holds; a minute at most, so that a test fails
    // rather than hangs. Whether one slept.
    bool awaitSleep(const std::function<bool()>& stop) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::minutes(1), [&] { return count_ > 0 || stop(); });
        return count_ > 0;
    }
    // Wakes awaitSleep() to look at its `stop` again.
    void poke() {
        { std::lock_guard lock(mutex_); }
        changed_.notify_all();
    }

    std::function<void()> opened;                     // a database file (no journal) is open
    std::function<void(const char* name)> deleting;   // before the file is deleted
    std::function<void()> sleeping;                   // before the sleep

private:
    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        SqliteSleeps* self = current_;
        const int rc = self->base_->xOpen(self->base_, name, file, flags, outFlags);
        if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && self->opened) self->opened();
        return rc;
    }
    static int remove(sqlite3_vfs*, const char* name, int syncFolder) {
        SqliteSleeps* self = current_;
        if (self->deleting) self->deleting(name);
        return self->base_->xDelete(self->base_, name, syncFolder);
    }
    static int sleep(sqlite3_vfs*, int microseconds) {
        SqliteSleeps* self = current_;
        if (self->sleeping) self->sleeping();
        {
            std::lock_guard lock(self->mutex_);
            ++self->count_;
        }
        self->changed_.notify_all();
        return self->base_->xSleep(self->base_, microseconds);
    }

    static inline SqliteSleeps* current_ = nullptr;
    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs layer_{};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};
