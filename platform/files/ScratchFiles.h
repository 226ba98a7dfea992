#pragma once
// The names a new file may carry beside the file it replaces, and the clean-up of those that a
// killed save left. A name is short, whatever the target's (".vx-" + 8 random letters + "-" + 4
// letters that check them), so that every name the system accepts can be saved. The file is
// locked for as long as its writer lives: what is unlocked was left by a writer that died.
#include "platform/files/FileDescriptor.h"

#include <string>

namespace platform::scratch {

// A new name of the pattern.
std::string newName();

// True for the names newName() makes, and for no other name except by a 1 in 65,536 chance.
bool isScratchName(const char* name);

// Marks an open new file as in progress for as long as it stays open (an open-file lock, so that
// neither another process nor another file descriptor of this one takes it for a leftover).
void hold(int fd);

// Makes a named new file in the folder, held, and returns its descriptor with its name; none,
// with errno, when it cannot be made.
FileDescriptor createNamed(int folder, int mode, std::string& name);

// Removes from the folder what killed saves left: regular files of the pattern, owned by this
// user, with one name, that no live writer holds, whether this user may read them or only write
// them. Nothing else is touched; failures are ignored.
void removeLeftovers(int folder);

} // namespace platform::scratch
