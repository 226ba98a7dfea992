#pragma once
// Writes a file whole or not at all. The bytes go to a new file beside the target; commit() syncs
// it to the disk and only then gives it the target's name. Every write, the sync, the close and the
// rename are checked: on any failure (a full disk, a quota, an I/O error) the new file is removed,
// the old one stays as it was, and errorString() says why. Writes are not buffered here, so a
// write that returns its size has reached the system.
#include <QIODevice>
#include <QString>

#include <functional>

namespace platform {

class CheckedFile : public QIODevice {
public:
    explicit CheckedFile(const QString& path);
    // Removes the new file unless it was committed.
    ~CheckedFile() override;
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    // Creates the new file; only WriteOnly is taken.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }

    // Runs a function and returns once it has run: the function touches no Qt object and holds
    // only plain data, so a caller may run it on another thread and wait there.
    using Runner = std::function<void(const std::function<void()>& slow)>;
    // Puts the new file in the target's place once everything written is on disk; the slow part
    // (sync, close, rename) goes through `run` when one is given. False, with the old file kept,
    // when any of it failed or a write had failed before.
    bool commit(const Runner& run = {});
    // Drops what was written; the old file stays.
    void cancel();

    QString targetPath() const { return target_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    void fail(int error);
    void discard();

    QString target_;     // the file named, or what its symbolic link points to
    QString temporary_;
    int fd_ = -1;
    bool failed_ = false;
    qint64 written_ = 0;
    qint64 writtenBack_ = 0;   // bytes whose writeback was started
};

// Test seam: asked before each write and before the sync, with the bytes written so far. A
// nonzero errno makes that step fail as the system would; it may also throw. nullptr restores.
enum class FileStep { Write, Sync };
void setFileFaultForTests(std::function<int(FileStep step, qint64 offset)> fault);

} // namespace platform
