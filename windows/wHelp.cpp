/*
 * Builds the Help main window: a topic combo box and a read-only text area inside a group, the
 * shared menu bar, and the Speak/Print toolbar. Choosing a topic looks up its name in a fixed
 * table of member-function pointers and shows that page. A right press on the text pops up the
 * Edit menu. Closing stores the window's place and plays a transition, and the window deletes
 * itself once closed.
 */
#include "windows/wHelp.h"

#include "app/EdgeLocks.h"
#include "app/Links.h"
#include "app/Speech.h"
#include "app/ViewFonts.h"
#include "app/mCodeBaseGlv.h"
#include "app/mCodebaseStd.h"
#include "app/mMenu.h"
#include "platform/widgets/Printers.h"
#include "platform/Seams.h"
#include "windows/HelpPrint.h"
#include "windows/HelpTopics.h"
#include "windows/tbHelp.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>

namespace {

// The size the control coordinates are laid out for; it is also the content's minimum size, so the
// window cannot shrink below it.
const QSize kDesignSize{461, 467};
const QColor kHelpTextColour(0x4C, 0x4C, 0x4C);

} // namespace

wHelp::wHelp() : QMainWindow(nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    mMenu::Instance().attachTo(menuBar());
    setWindowTitle(QStringLiteral("Help"));
    _CreateControls0();
    resize(minimumSizeHint());
    sSetupWindow();
}

wHelp::~wHelp() = default;

void wHelp::_CreateControls0() {
    auto* content = new QWidget(this);
    content->setMinimumSize(kDesignSize);
    content->resize(kDesignSize);
    setCentralWidget(content);
    auto* locks = new EdgeLocks(content, kDesignSize);

    const QRect groupRect(20, 14, 421, 433);
    grpHelp = new QGroupBox(QStringLiteral("Vellumax Help System"), content);
    grpHelp->setFont(ViewFonts::smallSystem());
    grpHelp->setGeometry(groupRect);
    locks->add(grpHelp, {true, true, true, true});
    auto* groupLocks = new EdgeLocks(grpHelp, groupRect.size());

    edtHelpText = new QPlainTextEdit(grpHelp);
    edtHelpText->setObjectName(QStringLiteral("edtHelpText"));
    edtHelpText->setReadOnly(true);
    edtHelpText->setTabChangesFocus(true);
    edtHelpText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtHelpText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edtHelpText->setFont(ViewFonts::familyOrApplicationFont(QStringLiteral("Verdana"), 12));
    QPalette palette = edtHelpText->palette();
    palette.setColor(QPalette::Text, kHelpTextColour);
    palette.setColor(QPalette::Base, Qt::white);
    edtHelpText->setPalette(palette);
    // The Edit menu is the text's contextual menu, popped up on the press itself.
    edtHelpText->setContextMenuPolicy(Qt::PreventContextMenu);
    // The filter sits on the viewport, where mouse presses land, and sends them to eventFilter.
    edtHelpText->viewport()->installEventFilter(this);
    // Rectangles are given in content coordinates and shifted by the group's origin, so (32, 92)
    // becomes (12, 78) inside the group.
    edtHelpText->setGeometry(QRect(32, 92, 397, 342).translated(-groupRect.topLeft()));
    groupLocks->add(edtHelpText, {true, true, true, true});

    popupHELP = new QComboBox(grpHelp);
    popupHELP->setObjectName(QStringLiteral("popupHELP"));
    popupHELP->setFont(ViewFonts::font(QStringLiteral("System")));
    popupHELP->setGeometry(QRect(32, 48, 397, 20).translated(-groupRect.topLeft()));
    groupLocks->add(popupHELP, {true, true, false, false});
    setTabOrder(edtHelpText, popupHELP);

    tbHelp1 = new tbHelp(this);
    addToolBar(Qt::TopToolBarArea, tbHelp1);
    connect(tbHelp1, &QToolBar::actionTriggered, this, &wHelp::tbHelp1_Action);
}

void wHelp::sSetupWindow() {
    sGetWindowPosition();
    sPopulateMenu();
    edtHelpText->setPlainText(QStringLiteral("Please select a Help Topic from the Menu above ..."));
    if (mCodeBaseGlv::GETpPlatform() == QLatin1String("L")) {
        popupHELP->resize(popupHELP->width(), 30);
        popupHELP->move(popupHELP->x(), popupHELP->y() - 5);
    }
}

void wHelp::sGetWindowPosition() { place_.restore(); }

// A static table built on first call. Its order is the combo box's row order, and each entry pairs
// a row caption with the member that shows its page.
const std::vector<std::pair<QString, void (wHelp::*)()>>& wHelp::fTopics() {
    static const std::vector<std::pair<QString, void (wHelp::*)()>> topics = {
        {QStringLiteral("Introduction"), &wHelp::hIntroduction}, {QStringLiteral("Quick Start"), &wHelp::hQuickStart},
        {QStringLiteral("Windows"), &wHelp::hWindows},           {QStringLiteral("Menus"), &wHelp::hMenus},
        {QStringLiteral("Removing Vellumax"), &wHelp::hRemove},
    };
    return topics;
}

void wHelp::sPopulateMenu() {
    // Adding the first row makes it current, which would emit currentIndexChanged; the blocker
    // silences that signal and also the reset to -1 below.
    const QSignalBlocker quiet(popupHELP);
    for (const auto& [row, page] : fTopics()) popupHELP->addItem(row);
    // No topic is chosen until the user picks one.
    popupHELP->setCurrentIndex(-1);
    // UniqueConnection keeps a repeated call from connecting the handler twice.
    connect(popupHELP, &QComboBox::currentIndexChanged, this, &wHelp::popupHELP_Change, Qt::UniqueConnection);
}

void wHelp::popupHELP_Change() {
    // Matching is by row text, so the first table entry with the chosen caption runs; an index of
    // -1 matches no row.
    const QString chosen = popupHELP->currentText();
    for (const auto& [row, page] : fTopics())
        if (chosen == row) (this->*page)();
}

void wHelp::tbHelp1_Action(QAction* item) {
    const QString name = item->objectName();
    if (name == QLatin1String("tooSpeak")) sSpeak();
    else if (name == QLatin1String("tooPrint")) sPrint();
}

bool wHelp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtHelpText->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        const QPoint at = press->position().toPoint();
        // The handler's result becomes the filter's result; false lets the text area still handle
        // the press as usual.
        return edtHelpText_MouseDown(at.x(), at.y(), press->button() == Qt::RightButton);
    }
    return QMainWindow::eventFilter(watched, event);
}

bool wHelp::edtHelpText_MouseDown(int, int, bool contextualClick) {
    if (contextualClick) {
        // The Edit commands act on the focused text, which the press is about to make this one.
        edtHelpText->setFocus(Qt::MouseFocusReason);
        // exec blocks until the menu closes and opens it at the cursor's screen position.
        mMenu::Instance().menu(QStringLiteral("EditMenu"))->exec(QCursor::pos());
    }
    return false;
}

void wHelp::closeEvent(QCloseEvent* event) {
    sCloseWindow();
    event->accept();
}

void wHelp::sCloseWindow() {
    place_.store();
    mCodebaseStd::sFXWindowTransition(QStringLiteral("Flip"), QStringLiteral("Left"), 1, 0, this);
}

void wHelp::sShowPage(const QStringList& paragraphs) { edtHelpText->setPlainText(HelpTopics::fPage(paragraphs)); }

void wHelp::hQuickStart() { sShowPage(HelpTopics::QuickStart()); }
void wHelp::hIntroduction() { sShowPage(HelpTopics::Introduction()); }
void wHelp::hWindows() { sShowPage(HelpTopics::Windows()); }
void wHelp::hMenus() { sShowPage(HelpTopics::Menus()); }
void wHelp::hRemove() { sShowPage(HelpTopics::Remove()); }

void wHelp::sPrint() {
    const QString text = edtHelpText->toPlainText();
    // Empty text brings a message instead of the printer dialog, and a cancelled dialog returns
    // null and ends with no message.
    if (text.isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(QStringLiteral("There is Nothing to Print ..."));
        return;
    }
    std::unique_ptr<QPrinter> printer = platform::printers().OpenPrinterDialog();
    if (!printer) return;
    // A result of 0 from fPrintText is reported as a failure.
    if (HelpPrint::fPrintText(*printer, text, edtHelpText->font(), kHelpTextColour) == 0)
        mCodebaseStd::sDisplayWarningMessage(QStringLiteral("The Help Text Could Not Be Printed ..."));
}

void wHelp::sSpeak() {
    // Speech works wherever an engine can be had; the warning stays for a system without one.
    if (!platform::speech().available()) {
        mCodebaseStd::sDisplayWarningMessage(QStringLiteral("Sorry: Speech is Not Supported on Linux ..."));
        return;
    }
    // The whole text is spoken, including the placeholder line shown before any topic is chosen.
    mCodebaseStd::sSpeakText(edtHelpText->toPlainText());
}
