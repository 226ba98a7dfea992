// The help pages: paragraph counts, the fixed paragraphs word for word, and how a page is joined.
#include "windows/HelpTopics.h"

#include "app/mCodeBaseGlv.h"
#include "platform/files/OwnFiles.h"
#include "platform/Seams.h"
#include "windows/wGeneralSettings.h"

#include <QDir>
#include <gtest/gtest.h>

#include "support/PrintQString.h"

namespace {

struct Page {
    const char* name;
    QStringList (*paragraphs)();
    int count;
};

const Page kPages[] = {
    {"QuickStart", HelpTopics::QuickStart, 3}, {"Introduction", HelpTopics::Introduction, 3},
    {"Windows", HelpTopics::Windows, 4},       {"Menus", HelpTopics::Menus, 7},
    {"Remove", HelpTopics::Remove, 4},
};

struct Fixed {
    QStringList (*page)();
    int index;
    const char* text;
};

// Paragraphs that are given word for word.
const Fixed kFixed[] = {
    {HelpTopics::QuickStart, 2,
     "Once you have completed the manipulation you can save the Data Grid in a choice of several different formats."},
    {HelpTopics::Introduction, 1,
     "Vellumax supports the following Actions: Remove / Replace / Find / Insert and Format."},
    {HelpTopics::Introduction, 2, "Within each Action Vellumax provides Tasks that you can apply to the data grid."},
    {HelpTopics::Windows, 1,
     "The Help Window:  The Help Window is accessed from either the Help option on the Menu or via the Help button "
     "on the Toolbar.  You can choose a number of help topics from the drop down menu."},
    {HelpTopics::Windows, 2,
     "The About Window:  The About Window is accessed from the Menu and displays information relating to Vellumax, "
     "Copyright, Version and other information."},
    {HelpTopics::Menus, 1,
     "Check For Updates:  This option manually checks for updates to Vellumax.  If an update exists you will be "
     "given the option to download it."},
    {HelpTopics::Menus, 2, "About Vellumax:  This option displays the About window."},
    {HelpTopics::Menus, 3, "Preferences:  This option displays the Preferences window."},
    {HelpTopics::Menus, 5, "Visit Our Website:  This option opens our website in your default internet browser."},
    {HelpTopics::Menus, 6, "Vellumax Help:  This option displays the Help window."},
    {HelpTopics::Remove, 0,
     "As Vellumax does not require any installation, it is very easy to remove it completely, without leaving "
     "*anything* to clutter up your system."},
    {HelpTopics::Remove, 1,
     "1. Open the Preferences Window and Click the 'Delete Preferences' button. Then Quit the application"},
    {HelpTopics::Remove, 3, "Vellumax is now completely removed from your computer."},
};

// Paragraphs of our own wording that must still open as the page lays down.
struct Opening {
    QStringList (*page)();
    int index;
    const char* start;
};

const Opening kOpenings[] = {
    {HelpTopics::Windows, 0, "The Main Window:  "},
    {HelpTopics::Windows, 3, "The Preferences Window:  "},
    {HelpTopics::Menus, 4, "Send Feedback:  "},
};

} // namespace

TEST(HelpTopics, EachPageHasItsParagraphs) {
    for (const Page& p : kPages) {
        const QStringList paragraphs = p.paragraphs();
        EXPECT_EQ(paragraphs.size(), p.count) << p.name;
        for (const QString& paragraph : paragraphs) {
            EXPECT_FALSE(paragraph.trimmed().isEmpty()) << p.name;
            EXPECT_FALSE(paragraph.contains('\n')) << p.name;
            // Written for this program as it runs here: no advice for another system.
            EXPECT_FALSE(paragraph.contains("Mac")) << p.name << ": " << paragraph.toStdString();
            EXPECT_FALSE(paragraph.contains("Excel")) << p.name << ": " << paragraph.toStdString();
        }
    }
}

TEST(HelpTopics, FixedParagraphsWordForWord) {
    for (const Fixed& f : kFixed) {
        const QStringList paragraphs = f.page();
        ASSERT_LT(f.index, paragraphs.size());
        EXPECT_EQ(paragraphs[f.index], QString::fromUtf8(f.text));
    }
    for (const Opening& o : kOpenings) EXPECT_TRUE(o.page()[o.index].startsWith(QLatin1String(o.start))) << o.start;
    // The second quick-start paragraph ends in one blank of its own.
    const QString second = HelpTopics::QuickStart()[1];
    EXPECT_TRUE(second.endsWith(QLatin1String(". "))) << second.toStdString();
}

TEST(HelpTopics, RemovingTellsWhatDeletePreferencesTells) {
    const QString saved = mCodeBaseGlv::GETpPlatform();
    const QString onLinux = "2. To Remove Vellumax Completely, Remove its Package and the Folder: " +
                          QDir::toNativeSeparators(platform::dataFolder());
    struct Case {
        const char* platform;
        QString step;
    } cases[] = {
        {"L", onLinux},
        {"M", "2. Drag the Application folder to the Trash / Recycle Bin."},
    };
    for (const Case& c : cases) {
        mCodeBaseGlv::SETpPlatform(c.platform);
        const QStringList paragraphs = HelpTopics::Remove();
        ASSERT_EQ(paragraphs.size(), 4);
        EXPECT_EQ(paragraphs[2], c.step) << c.platform;
    }
    mCodeBaseGlv::SETpPlatform(saved);
    EXPECT_EQ(wGeneralSettings::fDeletedMessage(), "The Preferences File has been Deleted.  " + onLinux.mid(3));
}

TEST(HelpTopics, PageFollowsEveryParagraphWithTwoLineEnds) {
    EXPECT_EQ(HelpTopics::fPage({}), QString());
    EXPECT_EQ(HelpTopics::fPage({"One"}), QString("One\n\n"));
    EXPECT_EQ(HelpTopics::fPage({"One", "Two", ""}), QString("One\n\nTwo\n\n\n\n"));
}
