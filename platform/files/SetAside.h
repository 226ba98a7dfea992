#pragma once
// Moves a damaged file out of the way, beside itself, so that a fresh one can take its name. Its
// bytes are never lost: no earlier set-aside file is replaced, and of several copies of the
// program that found the same file damaged, only one moves it. A copy that looked at the file
// before another moved it and made a new one never moves the new one, and no file is moved while
// a copy holds its name (NameHold).
#include "platform/files/LinkWalk.h"

#include <QString>

#include <sys/types.h>

#include <functional>
#include <optional>

namespace platform {

// Which file a name held when it was looked at.
struct FileAtName {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileAtName&) const = default;
};

// The regular file at `path` now (a link at its end is not followed); nothing when there is none
// or the walk (`rule`) refuses the way.
std::optional<FileAtName> fileAtName(const QString& path, const LinkRule& rule);

enum class SetAsideResult { Moved, MovedByAnother, Failed };

// While it lives, no file in the folder of `path` is set aside: setAside() waits until every hold
// is let go. A copy holds it for as long as it has the file open by its name, as a database does:
// the database's journal goes by that name too, so a copy still on a moved file would take the
// fresh file's journal for its own, play it into the moved file and delete it. Waited for as
// setAside() waits for its lock; where it cannot be had, nothing is held.
class NameHold {
public:
    NameHold(const QString& path, const LinkRule& rule);

private:
    FileDescriptor folder_;   // the folder, locked shared; closing it lets go
};

// Renames `seen` from `path` to the name + `suffix` beside it, or else the first of name + suffix +
// ".2", ".3", ... that is not taken, never over an existing file. Copies that saw the same file
// take turns (a lock on its folder, awaited as long as a database waits for a busy one); each
// moves it only when it is still the file at `path`, and otherwise answers MovedByAnother, also
// as soon as another moved it while it waited. `aside`: where it went; `error`: the system's
// reason when it failed.
SetAsideResult setAside(const QString& path, const FileAtName& seen, const QString& suffix, const LinkRule& rule,
                        QString& aside, QString& error);

// Test seam: called each time setAside() or a NameHold finds the folder's lock held by another,
// before it waits a moment and tries again. nullptr restores.
void setLockBusyForTests(std::function<void()> hook);

// Test seam: true makes the rename that never replaces fail as on a file system without it, so
// that a second name and the removal of the first stand in for it. false restores.
void setNoReplaceRenameMissingForTests(bool missing);

} // namespace platform
