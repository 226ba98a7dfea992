// The grid's behaviour and the view options: heading press, two-colour rows, hover box, fonts,
// Large Text, scope and output buttons, direct editing, zoom and column widths.
#include "MainWindowFixture.h"

#include "app/Vellumax.h"
#include "controls/sourcelist/SourceList.h"
#include "mainwindow/tbMain.h"
#include "mainwindow/wHover.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>

namespace {

class MainWindowView : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The colour-grid setting is saved before each test and put back in TearDown, because the
        // tinting test rewrites it; zoom is forced to "Out" at both ends so a zoomed-in state from
        // one test never reaches the next.
        savedColours = mGeneralSettings::GETp2ColourGrid();
        AppOrThrow().SETpZoomStatus("Out");
    }
    void TearDown() override {
        mGeneralSettings::SETp2ColourGrid(savedColours);
        AppOrThrow().SETpZoomStatus("Out");
        MainWindowFixture::TearDown();
    }
    // A grid of `rows` rows: the row number, then cells "r<row>c<column>".
    void fill(int rows, int columns) {
        platform::ListBox& g = *w->lstGrid;
        g.SetColumnCount(columns);
        for (int r = 0; r < rows; ++r) {
            std::vector<QString> cells{QString::number(r + 1)};
            for (int c = 1; c < columns; ++c) cells.push_back(QStringLiteral("r%1c%2").arg(r).arg(c));
            g.store().AddRow(std::span<const QString>(cells));
        }
        g.UpdateNow();
        QCoreApplication::processEvents();
    }
    // Centre of a cell in viewport coordinates, as the QTest mouse calls on the viewport expect.
    QPoint cellCentre(int row, int column) const {
        return {w->lstGrid->columnViewportPosition(column) + w->lstGrid->columnWidth(column) / 2,
                w->lstGrid->rowViewportPosition(row) + w->lstGrid->rowHeight(row) / 2};
    }

    QString savedColours;
};

TEST_F(MainWindowView, HeadingPressChoosesTheColumnAndNeverSorts) {
    wMain& m = open();
    m.lstGrid->SetHasHeading(true);
    fill(3, 4);
    m.lstGrid->SetCell(0, 2, "zzz");
    QHeaderView* header = m.lstGrid->horizontalHeader();
    // Columns are pressed out of order, including the row-number column 0, so each press must
    // replace the previous choice rather than build on it.
    for (int column : {2, 0, 3}) {
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(m.pCurrentColumn, column);
        // The chosen heading is drawn as chosen; the row numbers' heading never is.
        EXPECT_EQ(m.lstGrid->ChosenColumn(), column == 0 ? -1 : column);
    }
    // These values are unchanged after three heading presses, which shows that no press sorted the
    // rows: "zzz" stays in row 0 and row 2 still carries its own row number "3".
    EXPECT_EQ(m.lstGrid->Cell(0, 2), "zzz");
    EXPECT_EQ(m.lstGrid->Cell(2, 0), "3");
    // The handler is called directly with 7, beyond the four columns. The test expects it to
    // report true and store the number as given.
    EXPECT_TRUE(m.lstGrid_HeaderPressed(7));
    EXPECT_EQ(m.pCurrentColumn, 7);
}

TEST_F(MainWindowView, EvenRowsAreTintedWhenTheSettingSaysSo) {
    const QColor tint(0xE6, 0xED, 0xF5);
    struct Case {
        const char* setting;
        bool tinted;
    } cases[] = {{"TRUE", true}, {"true", true}, {"FALSE", false}, {"yes", false}};
    for (const Case& c : cases) {
        mGeneralSettings::SETp2ColourGrid(c.setting);
        wMain& m = open();
        fill(4, 3);
        // Row 3 is selected so that the selection highlight can be checked against both plain
        // white and the tint.
        m.lstGrid->SetSelected(3, true);
        m.lstGrid->UpdateNow();
        const QImage shot = m.lstGrid->viewport()->grab().toImage();
        auto colourAt = [&](int row) {
            // Left part of column 2's cell: past its short text.
            const QPoint p(m.lstGrid->columnViewportPosition(2) + m.lstGrid->columnWidth(2) - 6,
                           m.lstGrid->rowViewportPosition(row) + 4);
            // grab() returns an image in device pixels, so the logical point is scaled by the
            // device pixel ratio before sampling.
            return QColor(shot.pixel(p * shot.devicePixelRatio()));
        };
        // Rows 0 and 2 (zero-based) take the tint and row 1 stays white.
        EXPECT_EQ(colourAt(0), c.tinted ? tint : QColor(Qt::white)) << c.setting;
        EXPECT_EQ(colourAt(1), QColor(Qt::white)) << c.setting;
        EXPECT_EQ(colourAt(2), c.tinted ? tint : QColor(Qt::white)) << c.setting;
        // The selection's own highlight stays on top.
        EXPECT_NE(colourAt(3), QColor(Qt::white)) << c.setting;
        EXPECT_NE(colourAt(3), tint) << c.setting;
        // The window is deleted so that the next case's open() builds a new one after that case's
        // setting has been written.
        delete w.data();
    }
}

TEST_F(MainWindowView, HoverBoxHeightGrowsEveryThirtyEightCharactersOfEachLineUpToTheScreen) {
    struct Case {
        QString text;
        int screen;
        int height;
    } cases[] = {
        {QString(1, 'x'), 0, 32},    {QString(38, 'x'), 0, 32},   {QString(39, 'x'), 0, 50},
        {QString(76, 'x'), 0, 50},   {QString(77, 'x'), 0, 68},   {QString(114, 'x'), 0, 68},
        {QString(), 0, 14},          {QString(3800, 'x'), 0, 1814}, {QString(3800, 'x'), 900, 900},
        {QString(39, 'x'), 40, 40},
        // Every line counts, an empty one too, whatever its line break.
        {"one\ntwo", 0, 50},         {"one\r\ntwo\rthree", 0, 68}, {"a\n\nb", 0, 68},
        {"end\n", 0, 50},            {QString(39, 'x') + "\n" + QString(10, 'y'), 0, 68},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wHover::fHeightFor(c.text, c.screen), c.height) << c.text.left(20).toStdString() << " on " << c.screen;
}

TEST_F(MainWindowView, HoverBoxShowsTheCellBesideThePointer) {
    wMain& m = open();
    fill(3, 3);
    struct Case {
        QString text;
        int height;
    } cases[] = {{"short", 32}, {QString(39, 'x'), 50}, {QString(), 30}, {"first\nsecond\nthird", 68}};
    // Elsewhere as the window system has it: the report is what counts until the pointer moves.
    QCursor::setPos(m.frameGeometry().bottomRight() + QPoint(40, 40));
    for (const Case& c : cases) {
        m.lstGrid->SetCell(1, 2, c.text);
        // The pointer is reported at (300, 200), so the frame's left edge is expected at 300 + 20
        // = 320 and the content's top at 200, with a width of 300.
        m.lstGrid_MouseMove(1, 2, QPoint(300, 200));
        m.lstGrid_PointerCheck();
        wHover* hover = wHover::Existing();
        ASSERT_NE(hover, nullptr);
        EXPECT_TRUE(hover->isVisible());
        // The box must show without taking activation from the main window.
        EXPECT_FALSE(hover->isActiveWindow());
        EXPECT_EQ(hover->sttHover->text(), c.text);
        // The frame 20 px right of the pointer, the content level with it; the rule's height, or
        // more when the font's lines need more.
        const int needed = hover->sttHover->heightForWidth(300 - 14) + 16;
        EXPECT_EQ(hover->frameGeometry().left(), 320);
        EXPECT_EQ(hover->geometry(), QRect(hover->geometry().left(), 200, 300, std::max(c.height, needed)))
            << c.text.size();
        // The fixed rule must be no more than 4 px short of what the label's font actually needs,
        // so the max() above seldom grows the box.
        EXPECT_LE(needed, c.height + 4) << "the rule fits the font";
        EXPECT_EQ(hover->windowTitle(), "Column Heading: ");
    }
}

TEST_F(MainWindowView, HoverBoxShowsEveryLineAndTheStartOfAHugeCell) {
    wMain& m = open();
    fill(3, 3);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    QString lines;
    for (int i = 1; i <= 12; ++i) lines += QStringLiteral("line %1 ").arg(i) + QString(i * 7, 'w') + "\n";
    struct Case {
        const char* name;
        QString cell;
        QString shown;
    } cases[] = {
        {"twelve lines, some wrapped", lines, lines},
        {"one word of 3,000,000 characters", QString(3000000, 'z'), QString(10000, 'z') + QChar(0x2026)},
        {"3,000,000 characters in lines", QString("abc defg\r\n").repeated(300000),
         QString("abc defg\r\n").repeated(1000) + QChar(0x2026)},
        {"a pair at the cut", QString(9999, 'a') + smile + "tail", QString(9999, 'a') + QChar(0x2026)},
        {"exactly the limit", QString(10000, 'q'), QString(10000, 'q')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.lstGrid->SetCell(1, 1, c.cell);
        m.lstGrid_MouseMove(1, 1, QPoint(200, 100));
        wHover* hover = wHover::Existing();
        ASSERT_NE(hover, nullptr);
        EXPECT_EQ(hover->sttHover->text(), c.shown);
        // On the screen, and tall enough for the whole text unless the screen is full.
        EXPECT_TRUE(screen.contains(hover->frameGeometry()))
            << hover->frameGeometry().width() << "x" << hover->frameGeometry().height();
        const int needed = hover->sttHover->heightForWidth(hover->sttHover->width());
        // The height check applies only when the box is shorter than the screen, because a
        // full-height box is allowed to clip its text.
        if (hover->frameGeometry().height() < screen.height()) {
            EXPECT_GE(hover->sttHover->height(), needed);
        }
        // Widened only where that makes the text lower: not for many short lines.
        if (c.cell.startsWith("abc defg")) {
            EXPECT_EQ(hover->geometry().width(), 300);
        }
        // Every line shows: the label needs a row per line at least.
        if (c.cell == lines) {
            const int line = hover->sttHover->fontMetrics().height();
            EXPECT_GE(needed, 12 * line);
            EXPECT_GE(hover->sttHover->height(), needed);
        }
        // Painting a label that holds up to 10000 characters is run here so that a slow layout
        // would show up as a stalled test.
        hover->sttHover->grab();  // paints without stalling
    }
}

TEST_F(MainWindowView, HoverBoxIsAToolWindowThatNeverTakesTheFocus) {
    wMain& m = open();
    fill(3, 3);
    m.activateWindow();
    // A real mouse move over the viewport is used so that the hover box comes from the event path,
    // not from a direct handler call.
    QTest::mouseMove(m.lstGrid->viewport(), cellCentre(1, 1));
    wHover* hover = wHover::Existing();
    ASSERT_NE(hover, nullptr);
    // Showing can happen after the move event returns, so the test waits for visibility before
    // reading the flags.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hover->isVisible(); }));
    const Qt::WindowFlags flags = hover->windowFlags();
    EXPECT_EQ(hover->windowType(), Qt::Tool);
    // A title bar for the heading, no minimise or maximise. The close button hint is what makes an
    // X11 window manager leave the other buttons out: with no button hint it shows them all.
    EXPECT_TRUE(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
    // Neither minimise/maximise nor frameless may be set: the box keeps a title bar.
    EXPECT_FALSE(flags & (Qt::WindowMinMaxButtonsHint | Qt::FramelessWindowHint));
    // Not resizable by hand, so that no window manager offers to maximise it.
    EXPECT_EQ(hover->minimumSize(), hover->maximumSize());
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(hover->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(hover->focusPolicy(), Qt::NoFocus);
}

TEST_F(MainWindowView, HoverBoxLiesOnTheScreenBesideThePointerWhereverThePointerIs) {
    wMain& m = open();
    fill(4, 3);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QString words;
    while (words.size() < 3889) words += QStringLiteral("lorem ipsum dolor sit amet ");
    words.truncate(3889);
    QString manyLines;
    for (int i = 1; i <= 300; ++i) manyLines += QStringLiteral("line %1\n").arg(i);
    struct Case {
        const char* name;
        QString cell;
        QPoint at;  // where on the screen the pointer rests on the cell
    } cases[] = {
        {"3,889 characters of words, right part", words, {screen.right() - 150, 200}},
        {"3,889 characters of words, bottom right", words, {screen.right() - 10, screen.bottom() - 5}},
        {"300 lines, bottom", manyLines, {350, screen.bottom() - 2}},
        {"a word of 3,000,000 characters, right edge", QString(3000000, 'w'), {screen.right() - 5, 300}},
        {"50,000 characters of words, middle", QString("word ").repeated(10000), {screen.center()}},
        {"an empty cell, bottom right corner", QString(), {screen.right() - 3, screen.bottom() - 3}},
        {"short text, top left corner", "short", {screen.left() + 3, screen.top() + 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.lstGrid->SetCell(2, 1, c.cell);
        // The window moved so that the cell lies under the pointer there.
        QWidget* viewport = m.lstGrid->viewport();
        const QPoint local = cellCentre(2, 1);
        // (The platform may place the frame where the content was asked for: a second step mends it.)
        for (int step = 0; step < 3 && viewport->mapToGlobal(local) != c.at; ++step) {
            const QPoint before = viewport->mapToGlobal(local);
            m.move(m.pos() + c.at - before);
            (void)QTest::qWaitFor([&] { return viewport->mapToGlobal(local) != before; });
        }
        // Every later check assumes the pointer is exactly at c.at on the screen.
        ASSERT_EQ(viewport->mapToGlobal(local), c.at);
        QTest::mouseMove(viewport, local);
        wHover* hover = wHover::Existing();
        ASSERT_NE(hover, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return hover->isVisible(); }));
        // fShownText is used as the reference, so this test covers placement and not the length at
        // which text is cut.
        EXPECT_EQ(hover->sttHover->text(), wHover::fShownText(c.cell));
        const QRect frame = hover->frameGeometry();
        const std::string where = QStringLiteral("%1,%2 %3x%4")
                                      .arg(frame.left()).arg(frame.top()).arg(frame.width()).arg(frame.height())
                                      .toStdString();
        EXPECT_TRUE(screen.contains(frame)) << where;
        // The box must never cover the pointer. It sits 20 px to the right of the pointer, or 20
        // px to the left when it is flipped near the right edge.
        EXPECT_FALSE(frame.contains(c.at)) << where;
        EXPECT_TRUE(frame.left() - c.at.x() == 20 || c.at.x() - frame.right() == 20) << where;
        // Level with the pointer unless the screen's edge moved it.
        if (frame.bottom() < screen.bottom() && frame.top() > screen.top()) {
            EXPECT_EQ(hover->geometry().top(), c.at.y()) << where;
        }
        // What does not fit ends in "…"; long words are wrapped, so every line fits the width.
        const QStringList shown = hover->sttHover->shownLines();
        ASSERT_FALSE(shown.isEmpty() && !c.cell.isEmpty());
        // The text is taken as cut when the label would need more height at its width than it was
        // given; only then must the last shown line end in the ellipsis.
        const bool cut = hover->sttHover->heightForWidth(hover->sttHover->width()) > hover->sttHover->height();
        if (cut) {
            EXPECT_TRUE(shown.last().endsWith(QChar(0x2026))) << shown.last().toStdString();
        }
        for (const QString& line : shown)
            EXPECT_LE(hover->sttHover->fontMetrics().horizontalAdvance(line), hover->sttHover->contentsRect().width());
        hover->grab();  // paints
        // A further move over the same cell keeps it shown.
        QTest::mouseMove(viewport, local + QPoint(1, 1));
        EXPECT_TRUE(hover->isVisible());
        EXPECT_FALSE(hover->frameGeometry().contains(c.at + QPoint(1, 1)));
    }
}

TEST_F(MainWindowView, HoverBoxHidesWhereThereIsNoCell) {
    wMain& m = open();
    fill(3, 3);
    struct Case {
        const char* where;
        int row, column;
    } cases[] = {{"below the last row", -1, 1}, {"right of the last column", 1, -1}, {"beyond the columns", 1, 3}};
    for (const Case& c : cases) {
        // Each case first shows the box over cell (0, 1), so the hiding that follows is always
        // observed from a visible box.
        m.lstGrid_MouseMove(0, 1, QPoint(10, 10));
        ASSERT_TRUE(wHover::Existing()->isVisible());
        m.lstGrid_MouseMove(c.row, c.column, QPoint(10, 10));
        EXPECT_FALSE(wHover::Existing()->isVisible()) << c.where;
    }
}

TEST_F(MainWindowView, HoverBoxOffShowsTheHelpTagAndLeavesTheBoxUntilThePointerLeaves) {
    wMain& m = open();
    fill(3, 3);
    m.lstGrid_MouseMove(0, 1, QPoint(10, 10));
    // While the box option is on, the grid carries no tooltip.
    EXPECT_EQ(m.lstGrid->toolTip(), "");
    m.chkHoverbox->setChecked(false);
    m.lstGrid_MouseMove(2, 2, QPoint(50, 50));
    EXPECT_EQ(m.lstGrid->toolTip(), "Check the 'Hover Box' Control to View Cell Contents ...");
    // With the option off, a move neither hides the box nor updates it: it keeps the earlier
    // cell's text "r0c1" rather than cell (2, 2)'s.
    EXPECT_TRUE(wHover::Existing()->isVisible());
    EXPECT_EQ(wHover::Existing()->sttHover->text(), "r0c1");
    // The cursor is placed outside the grid before the exit call, so the box is hidden by the
    // pointer truly leaving.
    QCursor::setPos(m.lstGrid->viewport()->mapToGlobal(QPoint(-20, -20)));
    m.lstGrid_MouseExit();
    EXPECT_FALSE(wHover::Existing()->isVisible());
}

TEST_F(MainWindowView, PointerOverTheGridDrivesTheHoverBox) {
    wMain& m = open();
    fill(3, 3);
    QTest::mouseMove(m.lstGrid->viewport(), cellCentre(2, 1));
    ASSERT_NE(wHover::Existing(), nullptr);
    EXPECT_EQ(wHover::Existing()->sttHover->text(), "r2c1");
    EXPECT_TRUE(wHover::Existing()->isVisible());
    // The pointer off the grid, as the window system has it when it reports the leave.
    QCursor::setPos(m.lstGrid->viewport()->mapToGlobal(QPoint(-20, -20)));
    // A synthetic Leave event sent to the viewport stands in for the window system's report.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m.lstGrid->viewport(), &leave);
    EXPECT_FALSE(wHover::Existing()->isVisible());
}

TEST_F(MainWindowView, GridRowsFitTheFontAtEverySize) {
    wMain& m = open();
    fill(3, 3);
    for (bool large : {false, true}) {
        m.chkLargeText->setChecked(large);
        // Every size from 9 to 36 is tried, both with and without Large Text; the row must be at
        // least as tall as both the font's height and its line spacing.
        for (int size = 9; size <= 36; ++size) {
            m.lstGrid->SetTextSize(size);
            const QFontMetrics metrics(m.lstGrid->font());
            EXPECT_GE(m.lstGrid->rowHeight(0), std::max(metrics.height(), metrics.lineSpacing()))
                << "size " << size << (large ? " large" : "");
        }
    }
    // The pop-up's largest size too.
    m.chkLargeText->setChecked(false);
    m.popupFONTSIZE->setCurrentText("18");
    EXPECT_GE(m.lstGrid->rowHeight(0), QFontMetrics(m.lstGrid->font()).lineSpacing());
}

TEST_F(MainWindowView, FontSizeAndLargeText) {
    wMain& m = open();
    m.popupFONTSIZE->setCurrentText("16");
    EXPECT_EQ(m.lstGrid->TextSize(), 16);
    // At size 16 the default row height is 24 with Large Text off.
    EXPECT_EQ(m.lstGrid->DefaultRowHeight(), 24);

    m.chkLargeText->setChecked(true);
    EXPECT_EQ(m.lstGrid->DefaultRowHeight(), 22);
    EXPECT_EQ(m.lstGrid->TextSize(), 16);
    const QString largeFamily = m.lstGrid->TextFont();
    EXPECT_NE(largeFamily, "Verdana");

    // A font chosen afterwards keeps the large rows.
    const int other = m.popupFONTNAME->count() > 1 ? (m.popupFONTNAME->currentIndex() == 0 ? 1 : 0) : 0;
    m.popupFONTNAME->setCurrentIndex(other);
    EXPECT_EQ(m.lstGrid->TextFont(), m.popupFONTNAME->itemText(other));
    EXPECT_EQ(m.lstGrid->DefaultRowHeight(), 22);

    m.chkLargeText->setChecked(false);
    EXPECT_EQ(m.lstGrid->DefaultRowHeight(), 17);
    EXPECT_EQ(m.lstGrid->TextSize(), 16);
}

TEST_F(MainWindowView, FontPopupsListTheSizesAndTheInstalledFonts) {
    wMain& m = open(false);
    QStringList sizes;
    for (int i = 0; i < m.popupFONTSIZE->count(); ++i) sizes << m.popupFONTSIZE->itemText(i);
    EXPECT_EQ(sizes, QStringList({"6", "8", "9", "10", "11", "12", "14", "16", "18"}));
    // Index 4 is "11", matching the grid's starting text size checked below.
    EXPECT_EQ(m.popupFONTSIZE->currentIndex(), 4);
    EXPECT_GT(m.popupFONTNAME->count(), 0);
    // Opening the pop-ups leaves the grid's design font.
    EXPECT_EQ(m.lstGrid->TextFont(), "Verdana");
    EXPECT_EQ(m.lstGrid->TextSize(), 11);
}

TEST_F(MainWindowView, ScopeAndOutputButtonsSetTheirProperties) {
    wMain& m = open();
    // rb1 holds two exclusive scope buttons: index 0 sets pAllColumns true and index 1 sets it
    // false.
    QTest::mouseClick(m.rb1[0], Qt::LeftButton);
    EXPECT_TRUE(m.pAllColumns);
    EXPECT_FALSE(m.rb1[1]->isChecked());
    QTest::mouseClick(m.rb1[1], Qt::LeftButton);
    EXPECT_FALSE(m.pAllColumns);
    EXPECT_FALSE(m.rb1[0]->isChecked());
    // The output buttons are clicked out of order; pOutput must follow the clicked index and
    // exactly one of the five must be checked.
    for (int i : {0, 4, 2, 3, 1}) {
        QTest::mouseClick(m.rb2[i], Qt::LeftButton);
        EXPECT_EQ(m.pOutput, i);
        for (int j = 0; j < 5; ++j) EXPECT_EQ(m.rb2[j]->isChecked(), i == j);
    }
    // The scope buttons and the output buttons are separate groups.
    EXPECT_TRUE(m.rb1[1]->isChecked());
    QTest::mouseClick(m.rb1[0], Qt::LeftButton);
    // The last output clicked was index 1, and changing the scope must not uncheck it.
    EXPECT_TRUE(m.rb2[1]->isChecked());
}

TEST_F(MainWindowView, DirectGridEditOpensTheClickedCellOnlyWhileOn) {
    wMain& m = open();
    fill(3, 3);
    // An editor counts as open when any visible QLineEdit is a child of the grid.
    auto editing = [&] {
        for (QLineEdit* e : m.lstGrid->findChildren<QLineEdit*>())
            if (e->isVisible()) return true;
        return false;
    };
    // With the option off, a click over cell (1, 2) must not open an editor.
    QTest::mouseClick(m.lstGrid->viewport(), Qt::LeftButton, {}, cellCentre(1, 2));
    EXPECT_FALSE(editing());

    m.chkGridEdit->setChecked(true);
    QTest::mouseClick(m.lstGrid->viewport(), Qt::LeftButton, {}, cellCentre(0, 1));
    EXPECT_TRUE(editing());
    EXPECT_EQ(m.lstGrid->currentIndex().row(), 0);
    EXPECT_EQ(m.lstGrid->currentIndex().column(), 1);
    // Escape closes the editor so that the row-number checks start with none open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    // The row numbers never open an editor, however they are clicked.
    for (int row : {0, 2}) {
        QTest::mouseClick(m.lstGrid->viewport(), Qt::LeftButton, {}, cellCentre(row, 0));
        QTest::mouseDClick(m.lstGrid->viewport(), Qt::LeftButton, {}, cellCentre(row, 0));
        EXPECT_FALSE(editing()) << row;
        QTest::keyClick(m.lstGrid, Qt::Key_F2);
        EXPECT_FALSE(editing()) << row;
    }
    // The row number in row 2 is still "3" after the clicks, double-clicks and F2.
    EXPECT_EQ(m.lstGrid->Cell(2, 0), "3");
}

TEST_F(MainWindowView, ZoomWidensTheGridGroupAndBringsItBack) {
    wMain& m = open();
    tbMain& bar = *m.tbMain1;
    bar.tooZoom->trigger();
    EXPECT_EQ(AppOrThrow().GETpZoomStatus(), "In");
    // When zoomed in, the group moves to x = 20 and is 960 wide. The grid inside it is 24 px
    // narrower, 936.
    EXPECT_EQ(m.grpData->geometry(), QRect(20, 14, 960, 304));
    EXPECT_FALSE(m.canImage->isVisible());
    EXPECT_FALSE(m.qList->isVisible());
    // The grid follows its group.
    EXPECT_EQ(m.lstGrid->geometry().width(), 960 - 24);

    m.resize(m.size() + QSize(100, 0));
    QCoreApplication::processEvents();
    // The zoomed group follows the window's width: 100 px more window gives 100 px more group.
    EXPECT_EQ(m.grpData->geometry(), QRect(20, 14, 1060, 304));

    bar.tooZoom->trigger();
    EXPECT_EQ(AppOrThrow().GETpZoomStatus(), "Out");
    // Zooming out after the resize expects the group from x = 330 with width 1100 - 350 = 750, so
    // it ends at 1080; the zoomed-in group ends there too (20 + 1060).
    EXPECT_EQ(m.grpData->geometry(), QRect(330, 14, 1100 - 350, 304));
    EXPECT_EQ(m.lstGrid->geometry().width(), 1100 - 350 - 24);
    EXPECT_TRUE(m.canImage->isVisible());
    EXPECT_TRUE(m.qList->isVisible());
}

TEST_F(MainWindowView, ColumnWidthOptionGivesEveryColumnTheSameWidth) {
    wMain& m = open(false);
    struct Case {
        int columns;
        const char* width;
        const char* expected;
    } cases[] = {{3, "100", "100,100,100"}, {1, "*", "*"}, {0, "100", ""}, {2, "*", "*,*"}};
    for (const Case& c : cases) {
        m.lstGrid->SetColumnCount(c.columns);
        m.sSetColumnWidths(c.width);
        EXPECT_EQ(m.lstGrid->ColumnWidths(), c.expected) << c.columns;
    }
}

} // namespace
