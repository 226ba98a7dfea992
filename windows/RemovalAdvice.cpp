/*
 * Builds the Linux removal sentence from the program name and the data folder's path, written with
 * the platform's native separators.
 */
#include "windows/RemovalAdvice.h"

#include "app/mProgramInfo.h"
#include "platform/files/OwnFiles.h"

#include <QDir>

namespace RemovalAdvice {

QString fText() {
    return "To Remove " + mProgramInfo::GETpProgramName() + " Completely, Remove its Package and the Folder: " +
           QDir::toNativeSeparators(platform::dataFolder());
}

} // namespace RemovalAdvice
