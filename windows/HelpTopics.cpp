/*
 * Builds the help pages as lists of paragraph strings, and joins a list into one page text with a
 * blank line after every paragraph. Each topic returns fixed text except Remove, whose second step
 * depends on the platform code in the global settings. On Linux that step reuses the removal
 * advice, which names the package and the data folder; on other platforms it says to drag the
 * application folder to the trash. fPage uses the platform's line end twice per paragraph, so the
 * same list renders with whatever line ends the platform gives.
 */
#include "windows/HelpTopics.h"

#include "app/mCodeBaseGlv.h"
#include "platform/Seams.h"
#include "windows/RemovalAdvice.h"

namespace HelpTopics {

// Three paragraphs. The second ends with a space that stays in the page text.
QStringList QuickStart() {
    return {
        QStringLiteral("To begin, open a tab-delimited, text or comma-separated file with the Open TAB, Open CSV or "
                       "Open Text button of the toolbar. The file is shown in the Data Grid, and you can then change "
                       "its contents with the Tasks of each Action Category in the list on the left of the window."),
        QStringLiteral("Most Tasks apply either to all columns or to the selected column only (click a column's "
                       "heading to select it), and in most cases only to the selected rows. To edit any cell of the "
                       "grid by itself, tick the \"Grid Edit\" check box at the bottom of the window. "),
        QStringLiteral("Once you have completed the manipulation you can save the Data Grid in a choice of several "
                       "different formats."),
    };
}

// Paragraphs appear in this order. fPage adds the spacing between them, so no paragraph carries
// its own line ends.
QStringList Introduction() {
    return {
        QStringLiteral("Vellumax is a cross-platform utility that makes it straightforward to put large amounts of "
                       "data in order. You import your data from a CSV, TAB-delimited or text file, modify it in any "
                       "column and any row, and save it in several formats: a tab-delimited file for spreadsheet "
                       "programs (XLS), text, TAB-delimited and comma-separated, or with a delimiter of your own."),
        QStringLiteral("Vellumax supports the following Actions: Remove / Replace / Find / Insert and Format."),
        QStringLiteral("Within each Action Vellumax provides Tasks that you can apply to the data grid."),
    };
}

// Each paragraph starts with the window's name, a colon and two spaces, the same layout the Menus
// page uses.
QStringList Windows() {
    return {
        QStringLiteral("The Main Window:  Most of your work with Vellumax is done in the Main Window. Each button of "
                       "the toolbar shows a tip when the mouse rests on it for a second. The size and position of the "
                       "window are saved when you quit, and it opens there again next time."),
        QStringLiteral("The Help Window:  The Help Window is accessed from either the Help option on the Menu or via "
                       "the Help button on the Toolbar.  You can choose a number of help topics from the drop down "
                       "menu."),
        QStringLiteral("The About Window:  The About Window is accessed from the Menu and displays information "
                       "relating to Vellumax, Copyright, Version and other information."),
        QStringLiteral("The Preferences Window:  The Preferences Window is where you set your preferences for "
                       "Vellumax."),
    };
}

// The first paragraph explains why menu placement varies, so it must stay first. Each later
// paragraph describes one menu item.
QStringList Menus() {
    return {
        QStringLiteral("The About and Preferences items sit in different places of the menu bar on different "
                       "operating systems, following each system's own conventions, so the descriptions below may "
                       "not follow the order of your menus. On Linux, Check For Updates is in the File menu and the "
                       "other items described here are in the Help menu."),
        QStringLiteral("Check For Updates:  This option manually checks for updates to Vellumax.  If an update exists "
                       "you will be given the option to download it."),
        QStringLiteral("About Vellumax:  This option displays the About window."),
        QStringLiteral("Preferences:  This option displays the Preferences window."),
        QStringLiteral("Send Feedback:  This option opens your e-mail program with a new message addressed so that it "
                       "states the version of Vellumax and the operating system you use. Add your own text to send "
                       "us information, requests or feedback."),
        QStringLiteral("Visit Our Website:  This option opens our website in your default internet browser."),
        QStringLiteral("Vellumax Help:  This option displays the Help window."),
    };
}

// Only the exact platform code "L" selects the Linux text; any other code gets the drag-to-trash
// step. Both forms keep the "2. " numbering that follows step 1.
QStringList Remove() {
    // Dragging to the Trash would leave the data folder behind on Linux: the step says what Delete
    // Preferences says.
    const QString lastStep = mCodeBaseGlv::GETpPlatform() == QLatin1String("L")
                                 ? "2. " + RemovalAdvice::fText()
                                 : QStringLiteral("2. Drag the Application folder to the Trash / Recycle Bin.");
    return {
        QStringLiteral("As Vellumax does not require any installation, it is very easy to remove it completely, "
                       "without leaving *anything* to clutter up your system."),
        QStringLiteral("1. Open the Preferences Window and Click the 'Delete Preferences' button. Then Quit the "
                       "application"),
        lastStep,
        QStringLiteral("Vellumax is now completely removed from your computer."),
    };
}

// If EndOfLine returns "\n", the list {"A", "B"} gives "A\n\nB\n\n", and an empty list gives an
// empty text.
QString fPage(const QStringList& paragraphs) {
    const QString end = platform::EndOfLine() + platform::EndOfLine();
    QString text;
    for (const QString& p : paragraphs) text += p + end;
    return text;
}

} // namespace HelpTopics
