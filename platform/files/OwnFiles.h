#pragma once
// The program's own files (settings, localised settings, cache) in its per-user data folder. They
// are read and written only through the user's own links from the home folder down (or from the
// data root, where the data folder lies outside home): another user's link there, on the file's
// name or on a folder's, makes the file one that cannot be read or saved, so that starting the
// program never writes where someone else chose.
#include "platform/files/LinkWalk.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The per-user data folder, made on first use.
QString dataFolder();

// How the own files are walked; `makeFolders` for a write.
LinkRule ownFileRule(bool makeFolders);

// The whole of an own file, as readRegularFile() reads it; nothing, with the reason, otherwise.
std::optional<QByteArray> readOwnFile(const QString& path, QString& error);

// Removes an own file (a link at its name, not what the link names); a file reached through another
// user's link on a folder on the way stays. Whether one was removed.
bool removeOwnFile(const QString& path);

// The path to hand to code that opens an own file by its name itself: a path through no link,
// once its folders are made. Nothing, with the reason, when the file, or a file beside it whose
// name is the file's with one of `companions` added (a database's journals), is reached through a
// link of another user's.
std::optional<QString> ownFileToOpen(const QString& path, const QStringList& companions, QString& error);

} // namespace platform
