/*
 * Reads the compiled-in pictures, applies each one's mask as transparency on the first successful
 * call to its accessor, and keeps the result. Each accessor made by VX_PICTURE owns a static
 * StoredPicture. stored hands that object the resource folder, and asking for the folder registers
 * the resources once before any path in it is read.
 */
#include "app/Pictures.h"

#include <QDir>

#include <algorithm>
#include <utility>

// The pictures live in a static library, whose resources must be registered by hand.
static void registerPictureResources() {
    // A static local set by a lambda runs the registration once, even when several threads call at
    // the same time.
    static const bool done = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    (void)done;
}

namespace Pictures {

namespace {

QPixmap stored(StoredPicture& picture) { return picture.get(fResourceFolder()); }

} // namespace

QString fResourceFolder() {
    registerPictureResources();
    return QStringLiteral(":/pictures");
}

QImage fLoadPicture(const QString& path, const QString& maskPath) {
    QImage picture(path);
    if (picture.isNull() || maskPath.isEmpty()) return picture;
    // Grayscale8 gives one byte per pixel, the shade read below.
    const QImage mask = QImage(maskPath).convertToFormat(QImage::Format_Grayscale8);
    if (mask.isNull()) return picture;
    // ARGB32 gives each pixel an alpha to scale, and lets each scan line be read as QRgb values.
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    // Only the overlap is masked; pixels beyond a smaller mask keep their alpha.
    const int width = std::min(picture.width(), mask.width());
    const int height = std::min(picture.height(), mask.height());
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const uchar* shade = mask.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            // Alpha is scaled by the inverse shade. A black pixel (0) keeps an alpha of 255, and a
            // white one (255) gives 0. A shade of 128 on an opaque pixel gives 255*127/255 = 127.
            line[x] = qRgba(qRed(p), qGreen(p), qBlue(p), qAlpha(p) * (255 - shade[x]) / 255);
        }
    }
    return picture;
}

StoredPicture::StoredPicture(QString file, QString maskFile) : file_(std::move(file)), maskFile_(std::move(maskFile)) {}

QPixmap StoredPicture::get(const QString& folder) {
    // A null pixmap means no picture has been loaded yet. A failed load stores nothing, so the
    // next call reads the folder again.
    if (picture_.isNull()) {
        const QDir dir(folder);
        const QImage image = fLoadPicture(dir.filePath(file_), maskFile_.isEmpty() ? QString() : dir.filePath(maskFile_));
        if (!image.isNull()) picture_ = QPixmap::fromImage(image);
    }
    return picture_;
}

// Each expansion defines one accessor with its own static picture, so each picture is loaded and
// kept on its own.
#define VX_PICTURE(accessor, file, mask)                         \
    QPixmap accessor() {                                         \
        static StoredPicture picture(QStringLiteral(file), mask); \
        return stored(picture);                                  \
    }

VX_PICTURE(lib_logo, "logo.png", QString())
VX_PICTURE(help, "help.png", QStringLiteral("helpMask.png"))
VX_PICTURE(Vellumax1, "Vellumax.png", QString())
VX_PICTURE(printer, "printer.png", QStringLiteral("printerMask.png"))
VX_PICTURE(openfile, "openfile.png", QStringLiteral("openfileMask.png"))
VX_PICTURE(speaker, "speaker.png", QStringLiteral("speakerMask.png"))
VX_PICTURE(prefs, "prefs.png", QStringLiteral("prefsMask.png"))
VX_PICTURE(zoom_in, "zoom_in.png", QStringLiteral("zoom_inMask.png"))
VX_PICTURE(support, "support.png", QStringLiteral("supportMask.png"))
VX_PICTURE(folder, "folder.png", QStringLiteral("folderMask.png"))
VX_PICTURE(savefile, "savefile.png", QStringLiteral("savefileMask.png"))
VX_PICTURE(item1, "item.png", QStringLiteral("itemMask.png"))

#undef VX_PICTURE

} // namespace Pictures
