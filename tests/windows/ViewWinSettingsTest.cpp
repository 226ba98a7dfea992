// The window-settings viewer over a real cache file: its design, the listing, Reset, Delete,
// the empty cache, and that it keeps no place of its own.
#include "SettingsWindowsFixture.h"

#include "platform/grid/ListBox.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>

namespace {

using mCodeBaseCsh::WindowRecord;
using Rows = std::vector<WindowRecord>;

// Fixture over a real cache file. put writes records into the cache, open shows the single viewer,
// listed reads back its cells, select clicks a row, and buttonsEnabled checks that both buttons
// agree.
class ViewWinSettingsWindow : public SettingsWindowsFixture {
protected:
    // Writes each record through the cache's window-position update, in the order given.
    static void put(const Rows& rows) {
        for (const WindowRecord& r : rows)
            mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(r.name, r.height, r.width, r.left, r.top, r.transp);
    }
    static wViewWinSettings& open() { return shown(wViewWinSettings::Instance()); }
    // The list as the user sees it: every row's six cells.
    static std::vector<QStringList> listed(const wViewWinSettings& w) {
        std::vector<QStringList> rows;
        for (int r = 0; r < w.lstWindows->ListCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 6; ++c) cells << w.lstWindows->Cell(r, c);
            rows.push_back(cells);
        }
        return rows;
    }
    // UpdateNow lays the list out first so that visualRect gives the row's real cell. The click
    // goes to the viewport as a user's would, and processEvents lets the selection reach the
    // buttons.
    static void select(wViewWinSettings& w, int row) {
        w.lstWindows->UpdateNow();
        const QRect cell = w.lstWindows->visualRect(w.lstWindows->model()->index(row, 1));
        QTest::mouseClick(w.lstWindows->viewport(), Qt::LeftButton, {}, cell.center());
        QCoreApplication::processEvents();
    }
    // Reset and Delete must be on or off together. The value returned is Reset's, after checking
    // that Delete matches it.
    static bool buttonsEnabled(const wViewWinSettings& w) {
        EXPECT_EQ(w.btnReset->isEnabled(), w.btnDelete->isEnabled());
        return w.btnReset->isEnabled();
    }
};

// With a 1440 x 900 main screen, the 568 x 272 window sits at (1440-568)/2 = 436 and (900-272)/2 =
// 314.
TEST_F(ViewWinSettingsWindow, DesignCentredOnTheMainScreen) {
    mCodeBaseGlv::SETpMainScreenWidth(1440);
    mCodeBaseGlv::SETpMainScreenHeight(900);
    wViewWinSettings& w = open();
    EXPECT_EQ(w.windowTitle(), "Window Settings");
    EXPECT_EQ(w.pos(), QPoint(436, 314));
    EXPECT_EQ(w.size(), QSize(568, 272));
    EXPECT_EQ(w.minimumSize(), QSize(568, 272));
    EXPECT_EQ(w.grpBox1->title(), "Window Settings");
    EXPECT_EQ(w.btnReset->text(), "Reset");
    EXPECT_EQ(w.btnDelete->text(), "Delete");
    // Each place is measured against the window itself through mapTo, so the widgets nested in the
    // group box are given in window coordinates.
    const std::pair<QWidget*, QRect> places[] = {{w.grpBox1, {20, 14, 528, 213}},
                                                 {w.lstWindows, {25, 34, 518, 187}},
                                                 {w.btnDelete, {371, 234, 80, 22}},
                                                 {w.btnReset, {463, 234, 80, 22}}};
    for (const auto& [widget, place] : places)
        EXPECT_EQ(QRect(widget->mapTo(&w, QPoint(0, 0)), widget->size()), place) << widget->objectName().toStdString();
    QStringList headings;
    for (int c = 0; c < 6; ++c) headings << w.lstWindows->Heading(c);
    EXPECT_EQ(headings, (QStringList{"Name", "Height", "Width", "Left", "Top", "TransP"}));
    EXPECT_EQ(w.lstWindows->horizontalHeader()->sectionSize(0), 150);
    EXPECT_FALSE(buttonsEnabled(w));

    // Resizing: the group and list stretch, the buttons keep to the bottom right corner.
    w.resize(668, 372);
    // Growing by 100 x 100 stretches the list by the same amount, 518 x 187 to 618 x 287, and
    // moves Reset from 463, 234 to 563, 334.
    EXPECT_EQ(w.lstWindows->size(), QSize(618, 287));
    EXPECT_EQ(w.btnReset->geometry(), QRect(563, 334, 80, 22));
    // A size below the minimum is refused, so the window stays at 568 x 272.
    w.resize(100, 100);
    EXPECT_EQ(w.size(), QSize(568, 272));
}

// Odd sizes truncate: (1441-568)/2 = 436.5 becomes 436. A screen smaller than the window gives
// (500-568)/2 = -34, and a zero screen gives -284, -136.
TEST_F(ViewWinSettingsWindow, CentringTruncatesHalvesAndMayGoNegative) {
    const QSize minimum(568, 272);
    struct Case {
        int width, height;
        QPoint place;
    } cases[] = {{1440, 900, {436, 314}}, {1441, 901, {436, 314}}, {500, 200, {-34, -36}}, {0, 0, {-284, -136}}};
    for (const Case& c : cases)
        EXPECT_EQ(wViewWinSettings::fCentredPlace(c.width, c.height, minimum), c.place) << c.width;
}

// Rows come out sorted by name. The empty-named row is left out and removed from the cache, and
// the viewer adds no row under its own name.
TEST_F(ViewWinSettingsWindow, ListsTheCacheByNameStripedWithoutEmptyNames) {
    put({{"Main", 600, 1100, 50, 60, 100}, {"", 1, 2, 3, 4, 100}, {"About", 144, 560, -5000, 20, 100},
         {"Find", 274, 304, 0, 0, 0}});
    wViewWinSettings& w = open();
    // A place off every screen is listed as stored.
    EXPECT_EQ(listed(w), (std::vector<QStringList>{{"About", "144", "560", "-5000", "20", "100"},
                                                   {"Find", "274", "304", "0", "0", "0"},
                                                   {"Main", "600", "1100", "50", "60", "100"}}));
    EXPECT_FALSE(cacheRow("").has_value()) << "the empty-named row is cleaned up";
    EXPECT_FALSE(cacheRow("View Window Settings").has_value());

    // Whole rows striped: even rows light blue-grey, odd rows white.
    w.lstWindows->UpdateNow();
    // The colour is read three pixels inside the right edge of the last column, so the stripe must
    // cover the whole row and not just its first cells.
    const QImage picture = w.lstWindows->viewport()->grab().toImage();
    for (int row : {0, 1, 2}) {
        const QRect cell = w.lstWindows->visualRect(w.lstWindows->model()->index(row, 5));
        const QColor seen = picture.pixelColor(cell.right() - 3, cell.center().y());
        EXPECT_EQ(seen, row % 2 == 0 ? QColor(0xE6, 0xED, 0xF5) : QColor(Qt::white)) << row;
    }
    EXPECT_EQ(shownMessages(), std::vector<std::string>{});
}

TEST_F(ViewWinSettingsWindow, ButtonsOnlyWhileARowIsSelected) {
    put({{"About", 144, 560, 10, 20, 100}, {"Main", 600, 1100, 50, 60, 100}});
    wViewWinSettings& w = open();
    EXPECT_FALSE(buttonsEnabled(w));
    select(w, 1);
    EXPECT_TRUE(buttonsEnabled(w));
    w.lstWindows->SetSelected(1, false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(buttonsEnabled(w));
    // Pressed with nothing selected (the buttons are off, but a press is a press): nothing happens.
    w.btnReset_Action();
    w.btnDelete_Action();
    EXPECT_EQ(cacheRows(), (Rows{{"About", 144, 560, 10, 20, 100}, {"Main", 600, 1100, 50, 60, 100}}));
    EXPECT_FALSE(AppOrThrow().pDontWriteWinPosZero);
}

// Reset writes zeros for the selected row and sets pDontWriteWinPosZero. The list is then rebuilt
// from the cache.
TEST_F(ViewWinSettingsWindow, ResetWritesZerosThatStayForTheRun) {
    put({{"About", 144, 560, 10, 20, 100}, {"Main", 600, 1100, 50, 60, 100}});
    wViewWinSettings& w = open();
    select(w, 0);
    QTest::mouseClick(w.btnReset, Qt::LeftButton);
    EXPECT_TRUE(AppOrThrow().pDontWriteWinPosZero);
    EXPECT_EQ(listed(w), (std::vector<QStringList>{{"About", "0", "0", "0", "0", "0"},
                                                   {"Main", "600", "1100", "50", "60", "100"}}));
    EXPECT_FALSE(buttonsEnabled(w)) << "the rebuilt list has no row selected";

    // The About window opens at its design size at 100, 140 and its close keeps the zeros.
    wAbout& about = shown(wAbout::Instance());
    EXPECT_EQ(about.pos(), QPoint(100, 140));
    EXPECT_EQ(about.size(), QSize(560, 144));
    about.move(300, 300);
    closeAndDelete(&about);
    // Although the window was moved to 300, 300, its close leaves the record at zeros because the
    // flag stays set for the rest of the run.
    EXPECT_EQ(cacheRow("About"), (WindowRecord{"About", 0, 0, 0, 0, 0}));
    EXPECT_EQ(shownMessages(), std::vector<std::string>{});
}

// Deleting row 1 and then row 0 empties both the list and the cache. After each delete the list is
// rebuilt with nothing selected.
TEST_F(ViewWinSettingsWindow, DeleteUntilTheCacheIsEmpty) {
    put({{"About", 144, 560, 10, 20, 100}, {"Main", 600, 1100, 50, 60, 100}});
    wViewWinSettings& w = open();
    select(w, 1);
    QTest::mouseClick(w.btnDelete, Qt::LeftButton);
    EXPECT_EQ(listed(w), (std::vector<QStringList>{{"About", "144", "560", "10", "20", "100"}}));
    EXPECT_EQ(cacheRows(), (Rows{{"About", 144, 560, 10, 20, 100}}));
    EXPECT_FALSE(buttonsEnabled(w));

    select(w, 0);
    QTest::mouseClick(w.btnDelete, Qt::LeftButton);
    EXPECT_TRUE(listed(w).empty());
    EXPECT_TRUE(cacheRows().empty());
    EXPECT_FALSE(buttonsEnabled(w));
    // An empty cache is no fault: nothing is said.
    EXPECT_EQ(shownMessages(), std::vector<std::string>{});

    // A deleted window's next close stores it again.
    wAbout& about = shown(wAbout::Instance());
    // Closing the About window writes its record again, so a fresh viewer lists exactly that one
    // row.
    closeAndDelete(&about);
    closeAndDelete(&w);
    EXPECT_EQ(listed(open()).size(), 1u);
}

// Runs once with no cache file and once after deleting an absent name, which, as its trace says,
// leaves an empty table. Neither case may show a message.
TEST_F(ViewWinSettingsWindow, EmptyOrMissingCacheOpensQuietlyWithAnEmptyList) {
    for (bool fileThere : {false, true}) {
        SCOPED_TRACE(fileThere ? "empty table" : "no file");
        QFile::remove(cachePath);
        if (fileThere) mCodeBaseCsh::SQL_s_Cache_DeleteWindowRecord("Nothing");
        wViewWinSettings& w = open();
        EXPECT_EQ(w.lstWindows->ListCount(), 0);
        EXPECT_FALSE(buttonsEnabled(w));
        closeAndDelete(&w);
    }
    EXPECT_EQ(shownMessages(), std::vector<std::string>{});
}

// The second put lands after the viewer has read the cache, and Instance returns the same window,
// so it still lists one row. Moving and closing the viewer stores no record for it, Existing
// becomes null, and a new open lists both rows.
TEST_F(ViewWinSettingsWindow, OneViewerThatStoresNoPlace) {
    put({{"Main", 600, 1100, 50, 60, 100}});
    wViewWinSettings& first = open();
    put({{"About", 144, 560, 10, 20, 100}});
    EXPECT_EQ(&wViewWinSettings::Instance(), &first);
    EXPECT_EQ(first.lstWindows->ListCount(), 1) << "a second request does not read the cache again";
    first.move(10, 10);
    closeAndDelete(&first);
    EXPECT_EQ(wViewWinSettings::Existing(), nullptr);
    EXPECT_EQ(cacheRows(), (Rows{{"About", 144, 560, 10, 20, 100}, {"Main", 600, 1100, 50, 60, 100}}));
    EXPECT_EQ(open().lstWindows->ListCount(), 2);
}

} // namespace
