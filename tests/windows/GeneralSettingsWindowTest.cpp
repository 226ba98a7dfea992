// The Preferences window: its design, the settings it shows and saves, Cancel, the window
// manager's close, Delete Preferences and its place in the cache.
#include "SettingsWindowsFixture.h"

#include "platform/files/OwnFiles.h"
#include "support/OwnFileLinks.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QWindow>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class GeneralSettingsWindow : public SettingsWindowsFixture {
protected:
    // The array order is update, speech, grid, delimiter, padding, CSV; cases, fileFor and
    // currentSettings all use it.
    static void setSettings(const std::array<QString, 6>& v) {
        using namespace mGeneralSettings;
        SETpUpdateAtStartup(v[0]);
        SETpUseSpeech(v[1]);
        SETp2ColourGrid(v[2]);
        SETpCustomDelim(v[3]);
        SETpPadChar(v[4]);
        SETpCSVChar(v[5]);
    }
    // The settings file as the writer lays it out.
    static QByteArray fileFor(const std::array<QString, 6>& v) {
        // Each setting becomes one line "<tag>value</tag>" in array order, for example
        // "<pPadChar>#</pPadChar>", so the file is compared byte for byte.
        const char* const tags[] = {"pUpdateAtStartup", "pUseSpeech", "p2ColourGrid",
                                    "pCustomDelim",     "pPadChar",   "pCSVChar"};
        QByteArray out;
        for (int k = 0; k < 6; ++k)
            out += QStringLiteral("<%1>%2</%1>\n").arg(QLatin1String(tags[k]), v[k]).toUtf8();
        return out;
    }
    static wGeneralSettings& open() { return shown(wGeneralSettings::Instance()); }
};

TEST_F(GeneralSettingsWindow, DesignControlsCaptionsAndFocusOrder) {
    wGeneralSettings& w = open();
    EXPECT_EQ(w.windowTitle(), "Preferences");
    EXPECT_EQ(w.size(), QSize(522, 417));
    EXPECT_EQ(w.minimumSize(), QSize(522, 417));
    EXPECT_EQ(w.maximumSize(), QSize(522, 417));
    // Without the close-button hint the window offers no title-bar close of its own.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);

    struct Control {
        QWidget* widget;
        QString caption;
        QRect place;  // window coordinates
    } controls[] = {
        {w.btnSave, "Save", {410, 377, 80, 20}},
        {w.btnCancel, "Cancel", {318, 377, 80, 20}},
        {w.GroupBox2, "Configuration", {20, 120, 482, 245}},
        {w.chkUseSpeech, "Use Speech", {108, 168, 211, 20}},
        {w.chkUpdateStartup, "Check for Updates at Startup", {108, 232, 211, 20}},
        {w.chk2ColourGrid, "Two Colour Grid", {108, 200, 211, 20}},
        {w.sttDelim, "Custom Delimiter", {108, 264, 128, 20}},
        {w.edtCustomDelim, "", {246, 264, 37, 21}},
        {w.sttPadChar, "Padding Character", {108, 297, 128, 20}},
        {w.edtPadChar, "", {246, 296, 37, 21}},
        {w.edtCSVChar, "", {246, 329, 37, 21}},
        {w.sttDelimCSV, "CSV Delimiter", {108, 329, 128, 20}},
        {w.btnDelPrefs, "Delete Preferences", {20, 377, 160, 20}},
    };
    for (const Control& c : controls) {
        ASSERT_NE(c.widget, nullptr);
        SCOPED_TRACE(c.widget->objectName().toStdString());
        // Places are mapped to window coordinates because the controls sit inside the group box.
        EXPECT_EQ(QRect(c.widget->mapTo(&w, QPoint(0, 0)), c.widget->size()), c.place);
        EXPECT_TRUE(c.widget->isEnabled());
        // Captions are checked by widget type; the line edits have empty captions, and none of the
        // three casts matches them.
        if (auto* b = qobject_cast<QAbstractButton*>(c.widget)) {
            EXPECT_EQ(b->text(), c.caption);
        }
        if (auto* l = qobject_cast<QLabel*>(c.widget)) {
            EXPECT_EQ(l->text(), c.caption);
        }
        if (auto* g = qobject_cast<QGroupBox*>(c.widget)) {
            EXPECT_EQ(g->title(), c.caption);
        }
    }
    for (QLineEdit* e : {w.edtCustomDelim, w.edtPadChar, w.edtCSVChar}) EXPECT_EQ(e->alignment(), Qt::AlignCenter);

    // Tab runs through the group only; no button is in the order or answers Return.
    const QWidget* order[] = {w.chkUseSpeech, w.chkUpdateStartup, w.chk2ColourGrid,
                              w.edtCustomDelim, w.edtPadChar, w.edtCSVChar};
    for (std::size_t k = 0; k + 1 < std::size(order); ++k) {
        // Walks the focus chain past widgets without tab focus, such as labels and the group box,
        // to the next control that tab stops at.
        const QWidget* next = order[k]->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
        EXPECT_EQ(next, order[k + 1]) << k;
    }
    // Buttons are outside the tab order and none is default or auto-default, so Return in a field
    // saves nothing.
    for (QPushButton* b : {w.btnSave, w.btnCancel, w.btnDelPrefs}) {
        EXPECT_FALSE(b->focusPolicy() & Qt::TabFocus) << b->text().toStdString();
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->text().toStdString();
    }
}

TEST_F(GeneralSettingsWindow, ShowsTheSettingsAndSaveWithoutChangesWritesThemBack) {
    struct Case {
        std::array<QString, 6> settings;
        std::array<bool, 3> checked;  // update, speech, grid
        std::array<QString, 6> saved;
    } cases[] = {
        {{"TRUE", "FALSE", "TRUE", "|", "#", ";"}, {true, false, true}, {"TRUE", "FALSE", "TRUE", "|", "#", ";"}},
        // Any flag text but "TRUE" shows unchecked and is saved as "FALSE"; field texts go back unchanged,
        // also when empty or longer than one character.
        {{"", "yes", "true", "", "ab", "\t"}, {false, false, true}, {"FALSE", "FALSE", "TRUE", "", "ab", "\t"}},
    };
    // In the second case, "yes" and "" show unchecked and are saved as "FALSE", while the
    // lowercase "true" shows checked and is saved as "TRUE".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings[1].toStdString());
        setSettings(c.settings);
        wGeneralSettings& w = open();
        EXPECT_EQ(w.chkUpdateStartup->isChecked(), c.checked[0]);
        EXPECT_EQ(w.chkUseSpeech->isChecked(), c.checked[1]);
        EXPECT_EQ(w.chk2ColourGrid->isChecked(), c.checked[2]);
        EXPECT_EQ(w.edtCustomDelim->text(), c.settings[3]);
        EXPECT_EQ(w.edtPadChar->text(), c.settings[4]);
        EXPECT_EQ(w.edtCSVChar->text(), c.settings[5]);

        QTest::mouseClick(w.btnSave, Qt::LeftButton);
        // Save schedules the window's deletion; flushing deferred deletes is what makes Existing
        // return null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(wGeneralSettings::Existing(), nullptr) << "Save closes the window";
        EXPECT_EQ(currentSettings(), c.saved);
        EXPECT_EQ(fileBytes(settingsPath), fileFor(c.saved));
    }
    EXPECT_EQ(shownMessages(), std::vector<std::string>{});
}

// Clicks turn the update and grid boxes off, "|x" keeps only "|", and the padding field is
// emptied, so the saved array is FALSE, TRUE, FALSE, "|", "", ",".
TEST_F(GeneralSettingsWindow, SaveWritesWhatTheUserChanged) {
    setSettings({"TRUE", "TRUE", "TRUE", "~", "*", ","});
    wGeneralSettings& w = open();
    QTest::mouseClick(w.chkUpdateStartup, Qt::LeftButton);
    QTest::mouseClick(w.chk2ColourGrid, Qt::LeftButton);
    w.edtCustomDelim->selectAll();
    QTest::keyClicks(w.edtCustomDelim, "|x");  // one character at most
    w.edtPadChar->selectAll();
    QTest::keyClick(w.edtPadChar, Qt::Key_Backspace);
    QTest::mouseClick(w.btnSave, Qt::LeftButton);
    const std::array<QString, 6> expected{"FALSE", "TRUE", "FALSE", "|", "", ","};
    EXPECT_EQ(currentSettings(), expected);
    EXPECT_EQ(fileBytes(settingsPath), fileFor(expected));
}

// A stored "abc" is shown whole; "d" at the end is refused, two backspaces leave "a", "zz" then
// adds nothing, and only after one more backspace does "z" go in, so the field grows to one
// character at most.
TEST_F(GeneralSettingsWindow, LongerStoredValueIsKeptWholeAndCanOnlyShrink) {
    setSettings({"TRUE", "TRUE", "TRUE", "abc", "*", ","});
    wGeneralSettings& w = open();
    EXPECT_EQ(w.edtCustomDelim->text(), "abc");
    w.edtCustomDelim->end(false);
    QTest::keyClicks(w.edtCustomDelim, "d");
    EXPECT_EQ(w.edtCustomDelim->text(), "abc") << "no room to grow";
    QTest::keyClick(w.edtCustomDelim, Qt::Key_Backspace);
    QTest::keyClick(w.edtCustomDelim, Qt::Key_Backspace);
    QTest::keyClicks(w.edtCustomDelim, "zz");
    EXPECT_EQ(w.edtCustomDelim->text(), "a");
    QTest::keyClick(w.edtCustomDelim, Qt::Key_Backspace);
    QTest::keyClicks(w.edtCustomDelim, "zz");
    EXPECT_EQ(w.edtCustomDelim->text(), "z");
}

TEST_F(GeneralSettingsWindow, DoubleQuoteAsADelimiterIsRefused) {
    struct Case {
        // A pointer to member, so one loop can type into each of the three fields.
        QLineEdit* wGeneralSettings::*field;
        bool refused;
    } cases[] = {
        {&wGeneralSettings::edtCustomDelim, true},
        {&wGeneralSettings::edtCSVChar, true},
        {&wGeneralSettings::edtPadChar, false},
    };
    for (const Case& c : cases) {
        setSettings({"TRUE", "TRUE", "TRUE", "~", "*", ","});
        // Writes the settings file so that "before" holds real content for the unchanged-file
        // check.
        mGeneralSettings::sSavePrefs("TRUE", "TRUE", "TRUE", "~", "*", ",");
        const QByteArray before = fileBytes(settingsPath);
        messages.clear();
        wGeneralSettings& w = open();
        SCOPED_TRACE((w.*c.field)->objectName().toStdString());
        (w.*c.field)->selectAll();
        // Selecting all first makes the field hold just the double quote.
        QTest::keyClicks(w.*c.field, "\"");
        QTest::mouseClick(w.btnSave, Qt::LeftButton);
        if (c.refused) {
            EXPECT_EQ(shownMessages(),
                      std::vector<std::string>{"information: A Double Quote Cannot be Used as a Delimiter ..."});
            // A refused save shows the message, leaves the window open and changes neither the
            // file nor the two delimiters.
            EXPECT_EQ(wGeneralSettings::Existing(), &w) << "the window stays open";
            EXPECT_EQ(fileBytes(settingsPath), before);
            EXPECT_EQ(mGeneralSettings::GETpCSVChar(), ",");
            EXPECT_EQ(mGeneralSettings::GETpCustomDelim(), "~");
            // Closed here so that the next case opens a fresh window filled from the settings.
            closeAndDelete(&w);
        } else {
            EXPECT_EQ(shownMessages(), std::vector<std::string>{});
            EXPECT_EQ(mGeneralSettings::GETpPadChar(), "\"");
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(GeneralSettingsWindow, CancelAndTheWindowManagersCloseWriteNothingButThePlace) {
    for (bool byWindowManager : {false, true}) {
        SCOPED_TRACE(byWindowManager ? "window manager" : "Cancel");
        // The cache file is removed each round, so cacheRows holds only the row this close writes.
        QFile::remove(cachePath);
        setSettings({"TRUE", "TRUE", "TRUE", "~", "*", ","});
        mGeneralSettings::sSavePrefs("TRUE", "TRUE", "TRUE", "~", "*", ",");
        const QByteArray before = fileBytes(settingsPath);
        wGeneralSettings& w = open();
        w.move(150, 160);
        for (QCheckBox* b : {w.chkUseSpeech, w.chkUpdateStartup, w.chk2ColourGrid}) b->setChecked(false);
        for (QLineEdit* e : {w.edtCustomDelim, w.edtPadChar, w.edtCSVChar}) e->setText("x");
        // The window-manager path closes through the platform window, not a widget slot.
        if (byWindowManager) {
            // As the window manager asks: through the platform window.
            ASSERT_TRUE(w.windowHandle()->close());
        } else {
            QTest::mouseClick(w.btnCancel, Qt::LeftButton);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(wGeneralSettings::Existing(), nullptr);
        EXPECT_EQ(fileBytes(settingsPath), before);
        // Neither path writes the changed boxes or fields; only the window's place reaches the
        // cache.
        EXPECT_EQ(currentSettings(), (std::array<QString, 6>{"TRUE", "TRUE", "TRUE", "~", "*", ","}));
        // Kept under its own name, which the viewer's clean-up of empty names leaves alone.
        EXPECT_EQ(cacheRows(), (std::vector<mCodeBaseCsh::WindowRecord>{{"Preferences", 417, 522, 150, 160, 100}}));
    }
}

// A row under the empty name with another place is ignored; the window takes its own "Preferences"
// row.
TEST_F(GeneralSettingsWindow, PlaceIsRestoredFromItsRow) {
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Preferences", 417, 522, 230, 240, 100);
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("", 417, 522, 10, 20, 100);
    wGeneralSettings& w = open();
    EXPECT_EQ(w.pos(), QPoint(230, 240));
    EXPECT_EQ(w.size(), QSize(522, 417));
}

TEST_F(GeneralSettingsWindow, OneWindowAtATimeWithItsUnsavedChanges) {
    wGeneralSettings& first = open();
    first.edtPadChar->setText("-");
    EXPECT_EQ(&wGeneralSettings::Instance(), &first);
    // Instance returns the open window without refilling its fields, so the unsaved "-" stays; a
    // window opened after closing reads the stored setting again.
    EXPECT_EQ(first.edtPadChar->text(), "-") << "a second request does not refill";
    closeAndDelete(&first);
    wGeneralSettings& second = open();
    EXPECT_EQ(second.edtPadChar->text(), mGeneralSettings::GETpPadChar());
}

TEST_F(GeneralSettingsWindow, DeletePreferencesDeletesTheTwoFilesAndTellsWhereTheRestIs) {
    const QDir data(platform::dataFolder());
    const QString screenPath = data.filePath(mCodeBaseGlv::GETpScreenSettingsFileName());
    // An unrelated file in the data folder, used to show that only the two settings files are
    // deleted.
    const QString otherPath = data.filePath("Vellumax_Other.ini");
    const QString expected = "information: The Preferences File has been Deleted.  To Remove Vellumax Completely, "
                             "Remove its Package and the Folder: " +
                             QDir::toNativeSeparators(data.path());
    // The same message and flag are expected whether or not the files exist beforehand.
    for (bool filesExist : {true, false}) {
        SCOPED_TRACE(filesExist ? "both files there" : "neither file there");
        messages.clear();
        // The delete flag is cleared each round so that its being set is this click's doing.
        AppOrThrow().SETpPrefsDelete(false);
        QFile::remove(settingsPath);
        QFile::remove(screenPath);
        if (filesExist) {
            mGeneralSettings::sSavePrefs("TRUE", "FALSE", "TRUE", "|", "#", ";");
            for (const QString& p : {screenPath, otherPath}) {
                QFile f(p);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("x");
            }
        }
        wGeneralSettings& w = open();
        QTest::mouseClick(w.btnDelPrefs, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_FALSE(QFile::exists(settingsPath));
        EXPECT_FALSE(QFile::exists(screenPath));
        EXPECT_EQ(wGeneralSettings::Existing(), nullptr);
        EXPECT_TRUE(AppOrThrow().GETpPrefsDelete());
        EXPECT_EQ(shownMessages(), std::vector<std::string>{expected.toStdString()});
        // The settings stay in effect for the run.
        if (filesExist) {
            // The settings already loaded keep their values after the files are gone.
            EXPECT_EQ(mGeneralSettings::GETpPadChar(), "#");
        }
    }
    EXPECT_TRUE(QFile::exists(otherPath)) << "nothing else in the folder is touched";
    EXPECT_TRUE(cacheRow("Preferences").has_value()) << "the cache stays, with the window's place";
    QFile::remove(otherPath);
}

// Delete Preferences removes the name in the data folder, a link there too, never what a link
// names; through another user's link on the data folder it removes nothing.
TEST_F(GeneralSettingsWindow, DeletePreferencesRemovesNothingThroughAnotherUsersLink) {
    // Each case plants a link at the settings file's name or on the data folder, pointing at a far
    // end whose contents are recorded first.
    const OwnFileLinkCases links = ownFileLinks();
    for (const OwnFileLink& c : links.cases) {
        SCOPED_TRACE(c.name);
        const PlantedLink link(c, mCodeBaseGlv::GETpGeneralSettingsFileName(), "<pPadChar>#</pPadChar>");
        ASSERT_TRUE(link.ready());
        const QStringList farEnd = link.farEnd();
        messages.clear();
        wGeneralSettings& w = open();
        QTest::mouseClick(w.btnDelPrefs, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // A link at the file name is itself removed and the far end is left; a link on the folder
        // stays, and its far end is either untouched or loses the target, depending on the case.
        if (c.place == LinkPlace::FileName) {
            EXPECT_EQ(link.linkNow(), "<no link>");
            EXPECT_EQ(link.farEnd(), farEnd);
        } else {
            EXPECT_EQ(link.linkNow(), link.linkBefore());
            if (c.refused()) EXPECT_EQ(link.farEnd(), farEnd);
            else EXPECT_FALSE(QFileInfo::exists(link.target()));
        }
    }
    // Cases that could not be planted are reported as a skip only after the others have run.
    if (!links.skipped.empty()) GTEST_SKIP() << links.skipped;
}

} // namespace
