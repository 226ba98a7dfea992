/*
 * Ties the program's data folder to the link rules: ownFileRule() picks the folder below which
 * only the user's own links are followed, and the reading, removing and opening here pass that
 * rule to findFile() or readRegularFile().
 */
#include "platform/files/OwnFiles.h"

#include "platform/files/FileReads.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <unistd.h>

namespace platform {

namespace {

// "/home/ann/x" lies in "/home/ann", not in "/home/an"; every path lies in "/".
bool lies(const QString& path, const QString& folder) {
    return !folder.isEmpty() && (folder == QLatin1String("/") || path.startsWith(folder + '/'));
}

QString errorText(int error) { return qt_error_string(error); }

} // namespace

QString dataFolder() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The way to a name in it makes its folders; the name itself, ".", is no file.
    FoundFile found;
    (void)findFile(QFile::encodeName(path + QStringLiteral("/.")), found, ownFileRule(true));
    // The walk's result is not checked: the path is returned whether or not its folders could be
    // made.
    return path;
}

LinkRule ownFileRule(bool makeFolders) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QString below = QDir::homePath();
    // Home first, then the generic data folder, then the root, whichever the data folder lies in.
    if (!lies(data, below)) below = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!lies(data, below)) below = QStringLiteral("/");
    return {QFile::encodeName(below), makeFolders};
}

std::optional<QByteArray> readOwnFile(const QString& path, QString& error) {
    const LinkRule rule = ownFileRule(false);
    return readRegularFile(path, error, &rule);
}

bool removeOwnFile(const QString& path) {
    LinkRule rule = ownFileRule(false);
    // The link at the name is what goes; a folder there stays, since unlinkat without AT_REMOVEDIR
    // refuses it.
    rule.followLinkAtEnd = false;
    FoundFile found;
    return findFile(QFile::encodeName(path), found, rule) == 0 && found.exists &&
           ::unlinkat(found.folder.get(), found.name.c_str(), 0) == 0;
}

std::optional<QString> ownFileToOpen(const QString& path, const QStringList& companions, QString& error) {
    FoundFile found;
    if (const int walked = findFile(QFile::encodeName(path), found, ownFileRule(true))) {
        error = errorText(walked);
        return std::nullopt;
    }
    const QString physical = QFile::decodeName(found.physicalPath);
    for (const QString& companion : companions) {
        FoundFile beside;
        const int walked = findFile(QFile::encodeName(physical + companion), beside, ownFileRule(false));
        // Only a link of another user's refuses; a companion that is missing or fails otherwise
        // does not.
        if (walked == EACCES) {
            error = errorText(walked);
            return std::nullopt;
        }
    }
    return physical;
}

} // namespace platform
