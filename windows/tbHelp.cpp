/*
 * Builds the Help window's toolbar: two enabled buttons named tooSpeak and tooPrint, each with a
 * picture, caption and tooltip, then a fixed-width empty widget added as a third item. The object
 * names set here are what the window compares when an item is clicked.
 */
#include "windows/tbHelp.h"

#include "app/Pictures.h"
#include "app/ToolbarLook.h"

#include <QAction>

namespace {

// Width in pixels of the blank widget placed after the Print button.
constexpr int kSpaceWidth = 24;

// A missing picture leaves the button with its caption alone; it still works.
QAction* addButton(QToolBar& bar, const char* name, const char* caption, const char* helpTag, const QPixmap& picture) {
    QAction* a = bar.addAction(QIcon(picture), QString::fromUtf8(caption));
    a->setObjectName(QString::fromUtf8(name));
    a->setToolTip(QString::fromUtf8(helpTag));
    a->setEnabled(true);
    return a;
}

} // namespace

tbHelp::tbHelp(QWidget* parent) : QToolBar(parent) {
    sSetToolbarLook(*this, QStringLiteral("tbHelp1"));
    tooSpeak = addButton(*this, "tooSpeak", "Speak", "Read the Help Text Aloud", Pictures::speaker());
    tooPrint = addButton(*this, "tooPrint", "Print", "Print the Help Text", Pictures::printer());
    auto* space = new QWidget(this);
    space->setFixedWidth(kSpaceWidth);
    ToolItem1 = addWidget(space);
    ToolItem1->setObjectName(QStringLiteral("ToolItem1"));
    ToolItem1->setText(QStringLiteral("Untitled"));
    ToolItem1->setEnabled(true);
}
