// The About window: its texts with the version from the build, its picture, its design and its
// place under "About".
#include "SettingsWindowsFixture.h"

#include <QLabel>

namespace {

// Returns the single About window through the fixture's shown().
class AboutWindow : public SettingsWindowsFixture {
protected:
    static wAbout& open() { return shown(wAbout::Instance()); }
};

TEST_F(AboutWindow, TextsPictureAndDesign) {
    wAbout& w = open();
    EXPECT_EQ(w.windowTitle(), "About");
    EXPECT_EQ(w.size(), QSize(560, 144));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    struct Label {
        QLabel* label;
        QRect place;
        QString text;
    } labels[] = {
        {w.sttProgramName, {134, 20, 405, 20}, "Vellumax"},
        {w.sttProgramSubName, {134, 46, 405, 20}, "Professional Edition:  Cross Platform Data Cleaning Tool"},
        {w.sttVersion, {325, 72, 214, 20}, "Version: " VELLUMAX_BUILD_VERSION " - L - 051012_1500"},
        {w.sttCopyright, {134, 72, 167, 20}, {}},
    };
    for (const Label& l : labels) {
        SCOPED_TRACE(l.label->objectName().toStdString());
        EXPECT_EQ(l.label->geometry(), l.place);
        if (!l.text.isNull()) {
            EXPECT_EQ(l.label->text(), l.text);
        }
        // A label whose size hint is wider than its place would clip its text.
        EXPECT_LE(l.label->sizeHint().width(), l.place.width()) << "the text fits its label";
    }
    EXPECT_TRUE(w.sttCopyright->text().contains("Tessaline"));
    // Two " - " separators mean the version line holds three parts.
    EXPECT_EQ(w.sttVersion->text().count(" - "), 2);
    EXPECT_EQ(w.canIcon->geometry(), QRect(20, 20, 105, 104));
    EXPECT_EQ(w.canIcon->pixmap().size(), QSize(105, 104));
}

TEST_F(AboutWindow, VersionLineJoinsItsParts) {
    EXPECT_EQ(wAbout::fVersionLine("1.9.0", "M", "051012_1500"), "Version: 1.9.0 - M - 051012_1500");
}

// Closing stores a row under "About" with height, width, x and y, and the next window opens at
// that place.
TEST_F(AboutWindow, PlaceIsStoredAndRestoredUnderAbout) {
    // Nothing stored: the design size at 100, 140.
    wAbout& first = open();
    EXPECT_EQ(first.pos(), QPoint(100, 140));
    first.move(321, 222);
    closeAndDelete(&first);
    EXPECT_EQ(cacheRow("About"), (mCodeBaseCsh::WindowRecord{"About", 144, 560, 321, 222, 100}));

    wAbout& second = open();
    EXPECT_EQ(second.pos(), QPoint(321, 222));
    EXPECT_EQ(second.size(), QSize(560, 144));
    closeAndDelete(&second);

    // Zeros, as the viewer's Reset writes them; a place off every screen comes back into view.
    for (const QPoint stored : {QPoint(0, 0), QPoint(-9000, -9000)}) {
        // Stored zeros and a place far off every screen both fall back to the design place and
        // size, with no message shown.
        mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("About", 0, 0, stored.x(), stored.y(), 0);
        wAbout& w = open();
        EXPECT_EQ(w.pos(), QPoint(100, 140)) << stored.x();
        EXPECT_EQ(w.size(), QSize(560, 144));
        closeAndDelete(&w);
    }
    EXPECT_EQ(shownMessages(), std::vector<std::string>{});
}

// Instance returns the open window; after closeAndDelete, Existing is null and open builds a new
// one.
TEST_F(AboutWindow, OneWindowAtATime) {
    wAbout& first = open();
    EXPECT_EQ(&wAbout::Instance(), &first);
    closeAndDelete(&first);
    EXPECT_EQ(wAbout::Existing(), nullptr);
    EXPECT_NE(&open(), nullptr);
}

} // namespace
