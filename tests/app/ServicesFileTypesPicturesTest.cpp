// The four file types as dialog filters, and the pictures with their masks.
#include "app/FileTypes.h"
#include "app/Pictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(ServicesFileTypes, DialogFilters) {
    // Initializes the file types before their accessors and dialog filters are read in this test.
    FileTypes::_Initialize();
    struct Case {
        const FileType& type;
        const char* filter;
    };
    // Each filter is the type's name followed by its extensions in parentheses, each prefixed "*."
    // and separated by spaces; excel gives "excel (*.xl *.xls)".
    const Case cases[] = {
        {FileTypes::pCSV(), "CSV (*.csv)"},
        {FileTypes::ptab(), "TAB (*.tab *.txt)"},
        {FileTypes::pExcel(), "excel (*.xl *.xls)"},
        {FileTypes::pText(), "text/plain (*.asc *.ascii *.bas *.c *.class *.cp *.cpp *.h *.hp *.hpp *.i3 *.java "
                             "*.m2 *.m3 *.mak *.text *.txt)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // Filters are compared as std::string so a failure prints both texts readably.
        EXPECT_EQ(c.type.dialogFilter().toStdString(), c.filter);
    }
    // Besides its filter, the excel type also carries the type and creator codes checked here.
    EXPECT_EQ(FileTypes::pExcel().MacType, "XLS");
    EXPECT_EQ(FileTypes::pExcel().MacCreator, "XCEL");
}

TEST(ServicesFileTypes, NamesAreLookedUpIgnoringCase) {
    struct Case {
        const char* name;
        const FileType* type;
    };
    // Expected results are pointers, so a hit must return the very object the accessor hands out,
    // not a copy. "EXCEL" shows case is ignored, while "txt" (only an extension) and "exce" (a
    // prefix) must find nothing.
    const Case cases[] = {
        {"csv", &FileTypes::pCSV()},   {"tab", &FileTypes::ptab()},   {"text/plain", &FileTypes::pText()},
        {"EXCEL", &FileTypes::pExcel()}, {"txt", nullptr},            {"exce", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileTypes::fFind(c.name), c.type);
    }
    EXPECT_EQ(FileTypes::fDialogFilter("csv").toStdString(), "CSV (*.csv)");
    // A name that finds no type falls back to the catch-all filter instead of an empty string.
    EXPECT_EQ(FileTypes::fDialogFilter("txt").toStdString(), "All Files (*)");
}

// Every pixel's alpha is the picture's own alpha scaled by the inverse of the mask's shade.
void expectAlphaFromMask(const QImage& picture, const QImage& file, const QImage& mask) {
    // Converting to Grayscale8 gives one byte per pixel, so the shade is read straight from the
    // scan line.
    const QImage shades = mask.convertToFormat(QImage::Format_Grayscale8);
    const QImage own = file.convertToFormat(QImage::Format_ARGB32);
    const QImage got = picture.convertToFormat(QImage::Format_ARGB32);
    // Sizes must match before indexing, or pixel reads would run past the smaller image.
    ASSERT_EQ(got.size(), shades.size());
    int mismatches = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            // The mask's shade is inverted and scaled by the file's own alpha. For an opaque
            // pixel, shade 0 gives 255, shade 255 gives 0, and shade 128 gives 255*127/255 = 127.
            const int expected = qAlpha(own.pixel(x, y)) * (255 - shades.constScanLine(y)[x]) / 255;
            // Mismatches are counted instead of expected per pixel, so a bad icon reports one
            // failure instead of up to 1024.
            if (qAlpha(got.pixel(x, y)) != expected) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
}

TEST(ServicesPictures, EachPictureLoadsWithItsMask) {
    const QDir folder(Pictures::fResourceFolder());
    struct Case {
        // std::function accepts each static accessor as it is, letting one table hold them all.
        std::function<QPixmap()> accessor;
        const char* file;
        const char* mask;  // nullptr: none
    };
    const Case cases[] = {
        {Pictures::help, "help.png", "helpMask.png"},
        {Pictures::printer, "printer.png", "printerMask.png"},
        {Pictures::openfile, "openfile.png", "openfileMask.png"},
        {Pictures::speaker, "speaker.png", "speakerMask.png"},
        {Pictures::prefs, "prefs.png", "prefsMask.png"},
        {Pictures::zoom_in, "zoom_in.png", "zoom_inMask.png"},
        {Pictures::support, "support.png", "supportMask.png"},
        {Pictures::folder, "folder.png", "folderMask.png"},
        {Pictures::savefile, "savefile.png", "savefileMask.png"},
        {Pictures::item1, "item.png", "itemMask.png"},
        {Pictures::Vellumax1, "Vellumax.png", nullptr},
        {Pictures::lib_logo, "logo.png", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QPixmap first = c.accessor();
        ASSERT_FALSE(first.isNull());
        // An equal cache key means the second call returned the stored pixmap rather than reading
        // the file again.
        EXPECT_EQ(c.accessor().cacheKey(), first.cacheKey()) << "the same picture on every call";
        const QImage file(folder.filePath(c.file));
        ASSERT_FALSE(file.isNull());
        if (c.mask) {
            const QImage mask(folder.filePath(c.mask));
            ASSERT_FALSE(mask.isNull());
            EXPECT_EQ(first.size(), QSize(32, 32));
            // Because the file has no alpha, its own alpha is 255 everywhere, so the mask alone
            // fixes each pixel's transparency.
            EXPECT_FALSE(file.hasAlphaChannel()) << "an icon's transparency comes from its mask alone";
            expectAlphaFromMask(first.toImage(), file, mask);
        } else {
            // Pictures without a mask must match their file. Both sides are converted to
            // premultiplied ARGB so that format differences, and colours hidden under zero alpha,
            // do not count.
            EXPECT_EQ(first.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                      file.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }
    EXPECT_EQ(Pictures::Vellumax1().size(), QSize(105, 104));
    EXPECT_EQ(Pictures::lib_logo().size(), QSize(179, 57));
}

TEST(ServicesPictures, MissingPictureGivesNoneUntilItIsThere) {
    QTemporaryDir folder;
    Pictures::StoredPicture picture(QStringLiteral("help.png"), QStringLiteral("helpMask.png"));
    // The second failing call shows that a miss is not stored; the picture is still looked for
    // later, once the files exist.
    EXPECT_TRUE(picture.get(folder.path()).isNull());
    EXPECT_TRUE(picture.get(folder.path()).isNull());

    // Black opaque, white transparent, grey partly; the mask is read with the picture.
    QImage icon(3, 1, QImage::Format_RGB32);
    icon.fill(QColor(10, 120, 200));
    QImage mask(3, 1, QImage::Format_RGB32);
    mask.setPixel(0, 0, qRgb(0, 0, 0));
    mask.setPixel(1, 0, qRgb(255, 255, 255));
    mask.setPixel(2, 0, qRgb(128, 128, 128));
    ASSERT_TRUE(icon.save(folder.filePath("help.png")));
    ASSERT_TRUE(mask.save(folder.filePath("helpMask.png")));
    const QPixmap loaded = picture.get(folder.path());
    ASSERT_FALSE(loaded.isNull());
    const QImage image = loaded.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0);
    // Grey 128 gives 255*(255-128)/255 = 127, the same formula used by expectAlphaFromMask.
    EXPECT_EQ(qAlpha(image.pixel(2, 0)), 127);
    // The mask changes only alpha; the opaque pixel keeps the icon's colour.
    EXPECT_EQ(QColor(image.pixel(0, 0)).rgb(), QColor(10, 120, 200).rgb());

    // Read once: later calls keep the stored picture even when the files go.
    QFile::remove(folder.filePath("help.png"));
    QFile::remove(folder.filePath("helpMask.png"));
    // After a successful read the picture is kept, so deleting its files changes nothing.
    EXPECT_EQ(picture.get(folder.path()).cacheKey(), loaded.cacheKey());
}

TEST(ServicesPictures, PictureWithoutItsMaskFileStaysOpaque) {
    QTemporaryDir folder;
    QImage icon(2, 2, QImage::Format_RGB32);
    icon.fill(Qt::red);
    ASSERT_TRUE(icon.save(folder.filePath("item.png")));
    // The named mask file is absent, so the picture loads without one and stays fully opaque.
    const QImage loaded = Pictures::fLoadPicture(folder.filePath("item.png"), folder.filePath("itemMask.png"));
    ASSERT_FALSE(loaded.isNull());
    EXPECT_EQ(qAlpha(loaded.pixel(1, 1)), 255);
    // With no mask argument and no picture file, the result is a null image rather than an error.
    EXPECT_TRUE(Pictures::fLoadPicture(folder.filePath("nothing.png")).isNull());
}

} // namespace
