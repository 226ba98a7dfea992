/*
 * Builds the main toolbar from the kItems table. Each entry becomes either a button action or a
 * spacer widget action. Every action gets the entry's name, caption and tooltip and is stored in
 * the tbMain member the entry points to.
 */
#include "mainwindow/tbMain.h"

#include "app/Pictures.h"
#include "app/ToolbarLook.h"

#include <QAction>
#include <QWidget>

namespace {

enum class Style { PushButton, Space, FlexibleSpace };

// One toolbar entry; picture is used only for PushButton entries and is null for spaces.
struct Item {
    // Pointer to the tbMain member that receives the entry's action.
    QAction* tbMain::*slot;
    const char* name;
    const char* caption;
    const char* helpTag;
    QPixmap (*picture)();
    Style style;
};

constexpr int kSpaceWidth = 24;

// The table's order is the toolbar's order from left to right.
const Item kItems[] = {
    {&tbMain::tooOpenTAB, "tooOpenTAB", "Open TAB", "Open a Tab Delimited File", Pictures::openfile, Style::PushButton},
    {&tbMain::tooOpenCSV, "tooOpenCSV", "Open CSV", "Open a Comma Separated File", Pictures::openfile,
     Style::PushButton},
    {&tbMain::tooOpenText, "tooOpenText", "Open Text", "Open a Text File", Pictures::openfile, Style::PushButton},
    {&tbMain::spc1, "spc1", "Untitled", "", nullptr, Style::Space},
    {&tbMain::tooPrefs, "tooPrefs", "Prefs", "", Pictures::prefs, Style::PushButton},
    {&tbMain::spcLast, "spcLast", "Untitled", "", nullptr, Style::Space},
    {&tbMain::tooSave, "tooSave", "Save", "Save the Contents of the Grid", Pictures::savefile, Style::PushButton},
    {&tbMain::spc2, "spc2", "Untitled", "", nullptr, Style::Space},
    {&tbMain::tooZoom, "tooZoom", "Zoom", "Zoom the Grid In / Out", Pictures::zoom_in, Style::PushButton},
    {&tbMain::spc3, "spc3", "Untitled", "", nullptr, Style::FlexibleSpace},
    {&tbMain::tooHelp, "tooHelp", "Help", "Open the Help Window", Pictures::help, Style::PushButton},
    {&tbMain::tooSupport, "tooSupport", "Support", "Send an Email to Support", Pictures::support, Style::PushButton},
};

} // namespace

tbMain::tbMain(QWidget* parent) : QToolBar(parent) {
    sSetToolbarLook(*this, QStringLiteral("tbMain1"));
    for (const Item& it : kItems) {
        QAction* a;
        if (it.style == Style::PushButton) {
            a = addAction(QIcon(it.picture()), QString::fromUtf8(it.caption));
        } else {
            auto* space = new QWidget(this);
            // The flexible space takes the spare width, pushing Help and Support to the far end;
            // the other spaces are 24 px.
            if (it.style == Style::FlexibleSpace) space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            else space->setFixedWidth(kSpaceWidth);
            // Spaces are widget actions, so they too get a name, text and member.
            a = addWidget(space);
            a->setText(QString::fromUtf8(it.caption));
        }
        a->setObjectName(QString::fromUtf8(it.name));
        a->setToolTip(QString::fromUtf8(it.helpTag));
        a->setEnabled(true);
        // Stores the action in the member named by the entry.
        this->*it.slot = a;
    }
}
