#pragma once
// Writes a file whole or not at all. The path's symbolic links are followed to the file they
// finally name, save those that could let another user steer the write (LinkWalk.h); the bytes
// go to a new file in that file's folder, without a name while it is written where the file
// system has such files and the system can name one at the end, and commit() syncs it to the
// disk, only then puts it in the target's place and syncs the folder.
// Every write, the sync, the close, the replace and the folder's sync are checked: on any failure
// (a full disk, a quota, an I/O error) the new file goes, the old one stays as it was (unless only
// the folder's sync failed: see commit()), and errorString() says why. Writes are not buffered
// here, so a write that returns its size has reached the system. A killed writer leaves at most a
// file of a short pattern that the next open or commit in the folder removes (ScratchFiles.h).
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileIdentity.h"
#include "platform/files/LinkWalk.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace platform {

class CheckedFile : public QIODevice {
public:
    // `rule`: which links on the way to the file are followed (LinkWalk.h).
    explicit CheckedFile(const QString& path, LinkRule rule = {});
    // Removes the new file unless it was committed.
    ~CheckedFile() override;
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    // Creates the new file, once the leftovers of killed saves in the folder are gone; only
    // WriteOnly is taken. Refused at once, with the system's reason, for a target that exists and
    // is not a regular file (nothing is opened there, so a FIFO cannot make it wait), a loop of
    // links, a link the rules do not follow ("Permission denied"), or a file that may not be
    // written. The new file is the writer's own while it is written; at the commit it takes the
    // old one's identity (FileIdentity.h).
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }

    // Runs a function and returns once it has run: the function touches no Qt object and holds
    // only plain data, so a caller may run it on another thread and wait there.
    using Runner = std::function<void(const std::function<void()>& slow)>;
    // Puts the new file in the target's place once everything written is on disk; the slow part
    // (sync, close, replace, folder sync) goes through `run` when one is given. False, with the old
    // file kept, when any of it failed or a write had failed before; also false when only the
    // folder's sync failed, though the new file is then in the target's place already (it may not
    // be after a power cut).
    bool commit(const Runner& run = {});
    // Drops what was written; the old file stays.
    void cancel();

    // The file written: the one the path finally names.
    QString targetPath() const { return target_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    int create(int mode);
    bool refuse(const QString& reason);
    void fail(const QString& reason);
    void discard();

    QString target_;
    LinkRule rule_;
    FileDescriptor folder_;  // the target's folder: the new file is made and renamed there
    std::string name_;       // the target's name in it
    std::string temporary_;  // the new file's name, while it has one
    FileDescriptor fd_;
    std::optional<FileIdentity> old_;   // the old file's, when there is one
    bool failed_ = false;
    qint64 written_ = 0;
    qint64 writtenBack_ = 0;   // bytes whose writeback was started
};

// Test seam: asked before each step, with the bytes written so far. A nonzero errno makes that
// step fail as the system would; it may also throw. nullptr restores. The steps, in order:
// Create, the unnamed new file (EOPNOTSUPP: the file system has none, a named one is made);
// Proc, each use of /proc/self/fd to name that file: the look at open whether it can (ENOENT, as
// without /proc: the file is named at once through its descriptor, or a named one is made), and
// the link at commit; each Write; Owner, giving the new file the old one's owner and group (EPERM:
// the group alone is tried); Sync, the file's; Link, naming an unnamed file through its descriptor
// (ENOENT, as without the capability: through /proc instead); Replace, the rename; FolderSync.
enum class FileStep { Create, Proc, Write, Owner, Sync, Link, Replace, FolderSync };
void setFileFaultForTests(std::function<int(FileStep step, qint64 offset)> fault);

} // namespace platform
