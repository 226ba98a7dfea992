/*
 * Builds a 298 by 220 SourceList inside a shown window, times its double clicks on a test clock,
 * and writes each selection and double click the list signals into log as one line of text. The
 * rows are not added in SetUp: fill() runs when the list emits Open, keeps pointers to the titles,
 * folders and items it adds, and may be overridden by a derived fixture. Tests drive the list
 * through press, release, click and key, and push now past the double-click interval so that the
 * next click counts as a first one.
 */
#pragma once
// A list filled the way the main window fills its action list, in a shown window, with every
// event it raises written to a log.
#include "controls/sourcelist/SourceList.h"
#include "controls/sourcelist/SourceListScroller.h"
#include "platform/Seams.h"
#include "support/PrintQString.h"
#include "support/Recorders.h"

#include <QGuiApplication>
#include <QStringList>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

class ActionListFixture : public ::testing::Test {
protected:
    // Rows as laid out unscrolled, everything collapsed:
    //   0 ACTIONS, 20 Remove, 40 Replace, 60 Find, 80 Insert, 100 Format,
    //   divider (line 130, rowTop 140), 140 ENCODINGS, divider (line 170, rowTop 180), 180 GRID.
    static constexpr int kWidth = 298;
    // 220 pixels hold every collapsed row, with GRID ending at 180 + 20 = 200 and 20 pixels to
    // spare.
    static constexpr int kHeight = 220;

    void SetUp() override {
        // The list times double clicks on the program's clock.
        platform::setClock(std::make_unique<TestClock>(&now));
        // The window is 40 pixels wider and 60 taller than the list, so the list, placed at (0,
        // 0), lies wholly inside it.
        window = std::make_unique<QWidget>();
        window->resize(kWidth + 40, kHeight + 60);
        list = new SourceList(window.get());
        list->setGeometry(0, 0, kWidth, kHeight);
        // A row height of 20 gives the layout above: ACTIONS at 0, Remove at 20, and each
        // following row 20 below the last.
        list->setRowHeight(20);
        list->setMargin(10);
        list->setIndentAmount(12);
        list->setFontName("SmallSystem");
        scroller = new SourceListScroller(list);
        // Rows come only from fill() on Open, so every row pointer below stays null until the list
        // has opened.
        QObject::connect(list, &SourceList::Open, [this] { fill(); });
        // Each entry is the signal name, a space and the row's text, for example "ItemSelected
        // remove text", so tests compare exact strings.
        QObject::connect(list, &SourceList::ItemSelected, [this](SourceListItem* i) { log << "ItemSelected " + i->text(); });
        QObject::connect(list, &SourceList::ItemDoubleClicked,
                         [this](SourceListItem* i) { log << "ItemDoubleClicked " + i->text(); });
        QObject::connect(list, &SourceList::FolderSelected,
                         [this](SourceListFolder* f) { log << "FolderSelected " + f->text(); });
        QObject::connect(list, &SourceList::FolderDoubleClicked,
                         [this](SourceListFolder* f) { log << "FolderDoubleClicked " + f->text(); });
        window->show();
        // A failed ASSERT inside SetUp stops the test before its body runs if the window never
        // gets exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override {
        // The window goes first, taking its child list with it; only after that is the clock
        // cleared.
        window.reset();
        platform::setClock(nullptr);
    }

    virtual void fill() {
        actions = list->AddTitle(std::make_unique<SourceListTitle>(list, "ACTIONS", false));
        remove = actions->AddFolder(std::make_unique<SourceListFolder>(list, "Remove"));
        leading = remove->AddItem("remove leading spaces");
        removeText = remove->AddItem("remove text");
        blankRows = remove->AddItem("remove blank rows");
        replace = actions->AddFolder(std::make_unique<SourceListFolder>(list, "Replace"));
        replace->AddItem("replace text");
        find = actions->AddFolder(std::make_unique<SourceListFolder>(list, "Find"));
        find->AddItem("find duplicate rows");
        insert = actions->AddFolder(std::make_unique<SourceListFolder>(list, "Insert"));
        insert->AddItem("insert blank row");
        format = actions->AddFolder(std::make_unique<SourceListFolder>(list, "Format"));
        upper = format->AddItem("format as UPPER CASE");
        format->AddItem("transpose");
        // This divider and the one below are drawn at 130 and 170 in the layout above, and each
        // pushes the next title down by 40 rather than 20.
        list->AddDivider();
        encodings = list->AddTitle(std::make_unique<SourceListTitle>(list, "ENCODINGS", true));
        ascii = encodings->AddItem("ASCII");
        encodings->AddItem("ISOLatin1");
        list->AddDivider();
        grid = list->AddTitle(std::make_unique<SourceListTitle>(list, "GRID", true));
        grid->AddItem("Auto Column Width");
    }

    // The middle of the band of the row drawn at rowTop.
    static QPoint middleOf(const SourceListRow* row) { return QPoint(150, row->rowTop + 10); }

    // All input goes to the list itself, at points in the list's own coordinates, such as those
    // middleOf gives.
    void press(QPoint p) { QTest::mousePress(list, Qt::LeftButton, {}, p); }
    void release(QPoint p) { QTest::mouseRelease(list, Qt::LeftButton, {}, p); }
    void click(QPoint p) { QTest::mouseClick(list, Qt::LeftButton, {}, p); }
    void key(Qt::Key k) { QTest::keyClick(list, k); }
    QImage shot() { return list->grab().toImage(); }
    // The next press is no second click of the last one.
    void pastDoubleClickTime() { now += QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0 + 0.1; }

    // now counts seconds, so pastDoubleClickTime converts the interval from milliseconds; with a
    // 400 ms interval it moves now from 1000 to 1000.5.
    double now = 1000;

    std::unique_ptr<QWidget> window;
    SourceList* list = nullptr;
    SourceListScroller* scroller = nullptr;
    QStringList log;

    // These are set by fill() and stay null until the list has opened.
    SourceListTitle* actions = nullptr;
    SourceListTitle* encodings = nullptr;
    SourceListTitle* grid = nullptr;
    SourceListFolder* remove = nullptr;
    SourceListFolder* replace = nullptr;
    SourceListFolder* find = nullptr;
    SourceListFolder* insert = nullptr;
    SourceListFolder* format = nullptr;
    SourceListItem* leading = nullptr;
    SourceListItem* removeText = nullptr;
    SourceListItem* blankRows = nullptr;
    SourceListItem* upper = nullptr;
    SourceListItem* ascii = nullptr;
};
