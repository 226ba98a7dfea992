// The action list under the mouse, the keys and the wheel.
#include "ActionListFixture.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>

using Input = ActionListFixture;

TEST_F(Input, LayoutBeforeAnyInput) {
    const std::pair<SourceListRow*, int> tops[] = {
        {actions, 0}, {remove, 20}, {replace, 40}, {find, 60}, {insert, 80}, {format, 100},
        {list->Item(1), 140}, {encodings, 140}, {list->Item(3), 180}, {grid, 180},
        {leading, -1}, {upper, -1}, {ascii, -1},
    };
    for (auto [row, top] : tops) EXPECT_EQ(row->rowTop, top);
    EXPECT_EQ(list->contentHeight(), 200);
}

TEST_F(Input, SingleClickSelectsAtTheRelease) {
    remove->setExpanded(true);
    press(middleOf(removeText));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(removeText->selected());
    release(middleOf(removeText));
    EXPECT_EQ(log, QStringList{"ItemSelected Remove Text"});
    EXPECT_TRUE(removeText->selected());
    EXPECT_EQ(list->selectedRow(), removeText);

    log.clear();
    click(middleOf(find));
    EXPECT_EQ(log, QStringList{"FolderSelected Find"});
    EXPECT_FALSE(removeText->selected());
    EXPECT_TRUE(find->selected());
}

TEST_F(Input, DoubleClickGivesSelectedDoubleClickedSelected) {
    remove->setExpanded(true);
    click(middleOf(removeText));
    click(middleOf(removeText));
    EXPECT_EQ(log, (QStringList{"ItemSelected Remove Text", "ItemDoubleClicked Remove Text", "ItemSelected Remove Text"}));
    EXPECT_TRUE(removeText->selected());

    // A real double click arrives as press, release, double-click event, release.
    log.clear();
    pastDoubleClickTime();
    click(middleOf(find));
    QTest::mouseDClick(list, Qt::LeftButton, {}, middleOf(find));
    release(middleOf(find));
    EXPECT_EQ(log, (QStringList{"FolderSelected Find", "FolderDoubleClicked Find", "FolderSelected Find"}));
}

TEST_F(Input, ThirdPressAfterADoubleClickStartsANewClick) {
    click(middleOf(replace));
    click(middleOf(replace));
    click(middleOf(replace));
    EXPECT_EQ(log, (QStringList{"FolderSelected Replace", "FolderDoubleClicked Replace", "FolderSelected Replace",
                                "FolderSelected Replace"}));
    click(middleOf(replace));  // pairs with the third press
    EXPECT_EQ(log.size(), 6);
    EXPECT_EQ(log[4], "FolderDoubleClicked Replace");
}

TEST_F(Input, PressesFartherApartThanTheIntervalAreSingleClicks) {
    click(middleOf(insert));
    pastDoubleClickTime();
    click(middleOf(insert));
    EXPECT_EQ(log, (QStringList{"FolderSelected Insert", "FolderSelected Insert"}));
}

TEST_F(Input, PressAndReleaseOnDifferentRowsSelectNothing) {
    remove->setExpanded(true);
    press(middleOf(leading));
    release(middleOf(removeText));
    // A press on one row followed quickly by a click on another is no double click either.
    click(middleOf(blankRows));
    EXPECT_EQ(log, QStringList{"ItemSelected Remove Blank Rows"});
    EXPECT_FALSE(leading->selected());
    EXPECT_FALSE(removeText->selected());
}

TEST_F(Input, TitlesDividersAndEmptySpaceRaiseNothing) {
    const QPoint places[] = {middleOf(actions), middleOf(encodings) + QPoint(0, 0), QPoint(150, 130),
                             QPoint(150, 210), QPoint(150, 0)};
    for (QPoint p : places) {
        click(p);
        click(p);
    }
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    EXPECT_FALSE(encodings->expanded());  // the text of an expandable title is not its triangle
}

TEST_F(Input, TrianglePressTogglesWithoutSelecting) {
    // Folder triangles span x 11..19 and rowTop+5..rowTop+15.
    const QPoint triangle(13, remove->rowTop + 10);
    press(triangle);
    release(triangle);
    EXPECT_TRUE(remove->expanded());
    EXPECT_FALSE(remove->selected());
    EXPECT_EQ(leading->rowTop, 40);
    EXPECT_EQ(replace->rowTop, 100);
    click(QPoint(13, encodings->rowTop + 10));
    EXPECT_TRUE(encodings->expanded());
    click(triangle);  // the second press within the interval is still a triangle press
    EXPECT_FALSE(remove->expanded());
    EXPECT_EQ(leading->rowTop, -1);
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
}

TEST_F(Input, TopLineOfARowAndHiddenRowsAreNeverHit) {
    // remove's children sit in a collapsed folder with rowTop -1; y 0 must not reach them.
    click(QPoint(150, 0));
    click(QPoint(150, remove->rowTop));  // the top line belongs to the row above
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    click(QPoint(150, remove->rowTop + 1));
    EXPECT_EQ(log, QStringList{"FolderSelected Remove"});
}

TEST_F(Input, ScrolledListHitsOnlyShownRows) {
    format->setExpanded(true);
    encodings->setExpanded(true);
    grid->setExpanded(true);
    ASSERT_FALSE(scroller->isHidden());
    scroller->setValue(40);
    EXPECT_EQ(list->scrollY(), 40);
    EXPECT_EQ(actions->rowTop, -40);
    EXPECT_EQ(replace->rowTop, 0);
    // Remove's hidden rows keep rowTop -1, a band that would cover y 5; Replace is drawn there.
    click(QPoint(150, 5));
    EXPECT_EQ(log, QStringList{"FolderSelected Replace"});
}

TEST_F(Input, ArrowKeysMoveThroughFoldersAndItems) {
    remove->setExpanded(true);
    click(middleOf(remove));
    log.clear();
    key(Qt::Key_Up);  // the title above stops it
    EXPECT_TRUE(remove->selected());
    key(Qt::Key_Down);  // into the expanded folder
    EXPECT_TRUE(leading->selected());
    EXPECT_EQ(list->selectedRow(), leading);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Down);  // out of the folder to the next one
    EXPECT_TRUE(replace->selected());
    key(Qt::Key_Down);  // past a collapsed folder's children
    EXPECT_TRUE(find->selected());
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_TRUE(format->selected());
    key(Qt::Key_Down);  // the divider stops it
    EXPECT_TRUE(format->selected());
    EXPECT_EQ(log, (QStringList{"ItemSelected Remove Leading Spaces", "ItemSelected Remove Text",
                                "ItemSelected Remove Blank Rows", "FolderSelected Replace", "FolderSelected Find",
                                "FolderSelected Insert", "FolderSelected Format"}));

    key(Qt::Key_Right);
    EXPECT_TRUE(format->expanded());
    key(Qt::Key_Right);
    EXPECT_TRUE(format->expanded());
    key(Qt::Key_Left);
    EXPECT_FALSE(format->expanded());
    key(Qt::Key_Left);
    EXPECT_FALSE(format->expanded());
}

TEST_F(Input, LeftRightOnItemsAndOtherKeys) {
    auto send = [this](int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &e);
        return e.isAccepted();
    };
    EXPECT_TRUE(send(Qt::Key_Left));  // nothing selected yet
    EXPECT_TRUE(send(Qt::Key_Down));
    remove->setExpanded(true);
    click(middleOf(leading));
    EXPECT_TRUE(send(Qt::Key_Right));
    EXPECT_TRUE(send(Qt::Key_Left));
    EXPECT_TRUE(remove->expanded());
    EXPECT_FALSE(send(Qt::Key_A));
    EXPECT_FALSE(send(Qt::Key_Return));
    EXPECT_EQ(log, QStringList{"ItemSelected Remove Leading Spaces"});
}

TEST_F(Input, WheelScrollsOnlyWhileTheScrollerShows) {
    QWheelEvent down(QPointF(150, 100), list->mapToGlobal(QPointF(150, 100)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list, &down);
    EXPECT_EQ(scroller->value(), 0);
    EXPECT_EQ(list->scrollY(), 0);

    remove->setExpanded(true);
    format->setExpanded(true);
    ASSERT_FALSE(scroller->isHidden());
    QCoreApplication::sendEvent(list, &down);
    EXPECT_GT(scroller->value(), 0);
    EXPECT_EQ(list->scrollY(), scroller->value());
    QWheelEvent up(QPointF(150, 100), list->mapToGlobal(QPointF(150, 100)), QPoint(), QPoint(0, 10 * 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list, &up);
    EXPECT_EQ(scroller->value(), 0);  // held within the range
}
