#pragma once
// The program's pictures, each with its mask applied as the alpha channel; a null pixmap when missing.
#include <QImage>
#include <QPixmap>
#include <QString>

namespace Pictures {

QPixmap lib_logo();
QPixmap help();
QPixmap Vellumax1();
QPixmap printer();
QPixmap openfile();
QPixmap speaker();
QPixmap prefs();
QPixmap zoom_in();
QPixmap support();
QPixmap folder();
QPixmap savefile();
QPixmap item1();

// Where the compiled-in pictures lie.
QString fResourceFolder();

// The picture file with the mask file's shades as its transparency: black opaque, white
// transparent, grey partly. No mask file, or one that cannot be read: the picture as it is.
// A null image when the picture cannot be read.
QImage fLoadPicture(const QString& path, const QString& maskPath = {});

// One picture, read from a folder on the first successful call and kept for the run.
class StoredPicture {
public:
    explicit StoredPicture(QString file, QString maskFile = {});
    // The kept picture; while there is none, each call tries the folder again.
    QPixmap get(const QString& folder);

private:
    QString file_;
    QString maskFile_;
    QPixmap picture_;
};

} // namespace Pictures
