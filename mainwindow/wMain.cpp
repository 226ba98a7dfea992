/*
 * Builds the main window's controls at fixed design rectangles, each tied by EdgeLocks to the
 * edges it follows as the window resizes, then wires their signals to the handler methods.
 * Construction runs in a set order: controls, connections, menu handlers, the action list and font
 * popups, then sSetupWindow, which restores the saved placement and sets the starting choices.
 * Closing closes the task dialogs, stores or drops the placement and quits. It also keeps the
 * one-job-at-a-time flag and maps output indexes to save formats.
 */
#include "mainwindow/wMain.h"

#include "app/EdgeLocks.h"
#include "app/Links.h"
#include "app/Pictures.h"
#include "app/Speech.h"
#include "app/UpdateEntry.h"
#include "app/Vellumax.h"
#include "app/ViewFonts.h"
#include "app/mCodeBaseGlv.h"
#include "app/mGeneralSettings.h"
#include "app/mMenu.h"
#include "controls/sourcelist/SourceList.h"
#include "controls/sourcelist/SourceListScroller.h"
#include "mainwindow/BusyProgressBar.h"
#include "mainwindow/ElidingLabel.h"
#include "mainwindow/ProgressWheel.h"
#include "mainwindow/tbMain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace {

// Every design rectangle below is given in content coordinates of this size; the content never
// shrinks under it, and EdgeLocks takes it as the starting size.
const QSize kDesignSize{1000, 440};
const QColor kGreyText(0x4C, 0x4C, 0x4C);

// Each set names the edges a control keeps its distance to as its parent resizes.
constexpr Locks kLeftTop{true, true, false, false};
constexpr Locks kAll{true, true, true, true};
constexpr Locks kTopRight{false, true, true, false};
constexpr Locks kLeftRightBottom{true, false, true, true};
constexpr Locks kLeftBottom{true, false, false, true};
constexpr Locks kRightBottom{false, false, true, true};
constexpr Locks kLeftTopBottom{true, true, false, true};

// Places a control by its design rectangle, given in the window's content coordinates also for a
// control inside a group, and keeps it on its locked edges.
void place(QWidget* w, const QRect& design, EdgeLocks& locks, Locks edges, QPoint parentOrigin = {}) {
    // A child's design rectangle is shifted by its group's origin: the grid's (342, 72) less the
    // data group's (330, 14) puts it at (12, 58) inside the group.
    w->setGeometry(design.translated(-parentOrigin));
    locks.add(w, edges);
}

QLabel* makeLabel(QWidget* parent, const QString& text, Qt::Alignment align, const QColor& colour) {
    // Background filling is on and only the text colour changes, so the label paints the palette's
    // window colour behind its text.
    auto* l = new ElidingLabel(text, parent);
    l->setFont(ViewFonts::smallSystem());
    l->setAlignment(align | Qt::AlignVCenter);
    l->setTextFormat(Qt::PlainText);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

// Used for radio buttons and check boxes alike; an empty help tag leaves the button with no
// tooltip.
template <class Button>
Button* makeButton(QWidget* parent, const QString& caption, const QString& helpTag = {}) {
    auto* b = new Button(caption, parent);
    b->setFont(ViewFonts::smallSystem());
    b->setToolTip(helpTag);
    return b;
}

// A caption wider than its design box (the desktop's font runs wider) widens the box to the right.
void fitCaption(QAbstractButton* b) {
    // Only the width changes: a 43-pixel box whose caption wants 50 becomes 50 wide, with its left
    // edge and height kept.
    if (b->sizeHint().width() > b->width()) b->resize(b->sizeHint().width(), b->height());
}

QGroupBox* makeGroup(QWidget* parent, const QString& caption) {
    auto* g = new QGroupBox(caption, parent);
    g->setFont(ViewFonts::smallSystem());
    return g;
}

} // namespace

// Controls must exist before connectControls wires them; sSetupWindow comes last, so its saved
// placement follows the resize to the minimum size hint and its default choices reach connected
// handlers.
wMain::wMain(QWidget* parent) : QMainWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Vellumax"));
    mMenu::Instance().attachTo(menuBar());
    _CreateControls0();
    connectControls();
    AddMenuHandlers();
    resize(minimumSizeHint());
    qList->ensureOpened();
    popupFONTNAME_Open();
    popupFONTSIZE_Open();
    sSetupWindow();
}

wMain::~wMain() = default;

void wMain::_CreateControls0() {
    auto* content = new QWidget(this);
    content->setMinimumSize(kDesignSize);
    content->resize(kDesignSize);
    setCentralWidget(content);
    // These locks hold the controls placed straight on the content; each group gets its own locks
    // for its children.
    auto* locks = new EdgeLocks(content, kDesignSize);

    tbMain1 = new tbMain(this);
    addToolBar(Qt::TopToolBarArea, tbMain1);

    const QRect dataRect(330, 14, 650, 304);
    grpData = makeGroup(content, QStringLiteral("Data Grid"));
    place(grpData, dataRect, *locks, kAll);
    // Children of the data group follow the group's size, not the window's, so their locks start
    // from the group's design size.
    auto* dataLocks = new EdgeLocks(grpData, dataRect.size());

    lstGrid = new platform::ListBox(grpData);
    lstGrid->setObjectName(QStringLiteral("lstGrid"));
    lstGrid->SetTextFont(QStringLiteral("Verdana"));
    lstGrid->SetTextSize(11);
    lstGrid->SetColumnCount(1);
    lstGrid->SetHasHeading(false);
    lstGrid->SetGridLinesHorizontal(2);
    lstGrid->SetGridLinesVertical(3);
    lstGrid->SetDefaultRowHeight(24);
    lstGrid->SetDragReorder(true);
    lstGrid->SetColumnEditable(0, false);  // the row numbers
    lstGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(lstGrid, {342, 72, 626, 233}, *dataLocks, kAll, dataRect.topLeft());

    popupFONTNAME = new QComboBox(grpData);
    popupFONTNAME->setFont(ViewFonts::font(QStringLiteral("System")));
    popupFONTNAME->setToolTip(QStringLiteral("Available Fonts"));
    place(popupFONTNAME, {342, 40, 303, 20}, *dataLocks, kLeftTop, dataRect.topLeft());

    popupFONTSIZE = new QComboBox(grpData);
    popupFONTSIZE->setFont(ViewFonts::font(QStringLiteral("System")));
    popupFONTSIZE->setToolTip(QStringLiteral("Available Font Sizes"));
    place(popupFONTSIZE, {883, 40, 85, 20}, *dataLocks, kTopRight, dataRect.topLeft());

    lblInfo = makeLabel(content, QStringLiteral("Vellumax by Tessaline"), Qt::AlignHCenter, kGreyText);
    // From the grid group's left edge: the longest completion texts need the width in our fonts.
    place(lblInfo, {330, 399, 543, 20}, *locks, kLeftRightBottom);

    const QRect outputRect(20, 330, 298, 56);
    grpOutput = makeGroup(content, QStringLiteral("Output Format"));
    place(grpOutput, outputRect, *locks, kLeftBottom);
    auto* outputLocks = new EdgeLocks(grpOutput, outputRect.size());
    // The array index becomes both the rb2 slot and the button's id in outputGroup, in the same
    // order as fSaveFormat: 0 XLS, 1 TAB, 2 CSV, 3 Custom, 4 Text.
    struct OutputButton {
        const char* caption;
        const char* helpTag;
        QRect rect;
    };
    const OutputButton outputs[] = {
        {"XLS", "Output as XLS", {26, 355, 43, 20}},
        {"TAB", "Output as Tab Delimited", {71, 355, 43, 20}},
        {"CSV", "Output as Comma Seperated", {118, 355, 43, 20}},
        {"CDL", "Output as Custom Delimited ", {165, 355, 45, 20}},
        {"TXT", "Output as Custom Delimited ", {216, 355, 45, 20}},
    };
    // Each array is its own group: by default Qt would group every radio button below the window.
    auto* outputGroup = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        rb2[i] = makeButton<QRadioButton>(grpOutput, QLatin1String(outputs[i].caption),
                                          QLatin1String(outputs[i].helpTag));
        place(rb2[i], outputs[i].rect, *outputLocks, kLeftBottom, outputRect.topLeft());
        outputGroup->addButton(rb2[i], i);
    }
    chkSRO = makeButton<QCheckBox>(grpOutput, QStringLiteral("SRO"));
    // Kept in its group: locked to the window's top it would leave the group as the window grows.
    place(chkSRO, {269, 355, 41, 20}, *outputLocks, kLeftBottom, outputRect.topLeft());

    lblCount = makeLabel(content, {}, Qt::AlignRight, Qt::black);
    place(lblCount, {884, 399, 96, 20}, *locks, kRightBottom);

    sttInfo = makeLabel(content, {}, Qt::AlignLeft, kGreyText);
    // Replaces the vertical centring makeLabel set, so wrapped text starts at the top of its
    // 39-pixel box and runs down.
    sttInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sttInfo->setWordWrap(true);
    place(sttInfo, {20, 390, 298, 39}, *locks, kLeftBottom);

    const QRect listRect(20, 29, 298, 220);
    qList = new SourceList(content);
    qList->setRowHeight(20);
    qList->setMargin(10);
    qList->setIndentAmount(12);
    qList->setFontName(QStringLiteral("SmallSystem"));
    qList->setTextSize(0);
    qList->refreshing = false;
    place(qList, listRect, *locks, kLeftTopBottom);

    // The list moves its bar inside its right edge when it opens.
    SourceListScroller1 = new SourceListScroller(qList);
    // The scroller is the list's child, so its design point (302, 253) less the list's (20, 29)
    // gives (282, 224) in the list's own coordinates.
    SourceListScroller1->setGeometry(QRect(302, 253, 16, 100).translated(-listRect.topLeft()));
    SourceListScroller1->setRange(0, 0);
    SourceListScroller1->setValue(0);
    SourceListScroller1->setSingleStep(1);
    SourceListScroller1->setPageStep(20);
    SourceListScroller1->setTracking(true);
    SourceListScroller1->setFocusPolicy(Qt::NoFocus);

    lstTranspose = new platform::ListBox(content);
    lstTranspose->SetColumnCount(1);
    lstTranspose->SetDragReorder(false);
    lstTranspose->setFocusPolicy(Qt::NoFocus);
    // Its y of 755 lies below the 440-high design area, and it stays hidden.
    place(lstTranspose, {196, 755, 67, 61}, *locks, kLeftTop);
    lstTranspose->hide();

    pw1 = new ProgressWheel(content);
    place(pw1, {923, 330, 40, 29}, *locks, kRightBottom);
    pw1->hide();

    chkLargeText = makeButton<QCheckBox>(content, QStringLiteral("Large Text"));
    place(chkLargeText, {819, 337, 92, 20}, *locks, kRightBottom);

    chkGridEdit = makeButton<QCheckBox>(content, QStringLiteral("Direct Grid Edit"));
    place(chkGridEdit, {699, 337, 114, 20}, *locks, kRightBottom);

    // The selected-column choice starts checked; the ids given below equal the rb1 indexes, 1
    // selected column and 0 all columns, as rb1_Action receives them.
    rb1[1] = makeButton<QRadioButton>(content, QStringLiteral("Apply to Selected Column Only"));
    place(rb1[1], {491, 337, 200, 20}, *locks, kLeftBottom);
    rb1[1]->setChecked(true);
    rb1[0] = makeButton<QRadioButton>(content, QStringLiteral("Apply to All Columns"));
    place(rb1[0], {342, 337, 144, 20}, *locks, kLeftBottom);
    auto* scopeGroup = new QButtonGroup(this);
    scopeGroup->addButton(rb1[1], 1);
    scopeGroup->addButton(rb1[0], 0);

    proB1 = new BusyProgressBar(content);
    proB1->setMaximum(100);
    proB1->setValue(0);
    proB1->setTextVisible(false);
    place(proB1, {612, 368, 351, 20}, *locks, kLeftRightBottom);
    proB1->hide();

    sttEncoding = makeLabel(content, {}, Qt::AlignLeft, kGreyText);
    place(sttEncoding, {442, 368, 158, 20}, *locks, kLeftBottom);

    chkHoverbox = makeButton<QCheckBox>(content, QStringLiteral("Hover Box"));
    chkHoverbox->setChecked(true);
    place(chkHoverbox, {342, 368, 80, 20}, *locks, kLeftBottom);

    // Single shot and started here, so timCheckUpdates_Action runs once, three seconds after the
    // window is built; whether it checks then depends on the setting.
    timCheckUpdates = new QTimer(this);
    timCheckUpdates->setSingleShot(true);
    timCheckUpdates->setInterval(3000);
    timCheckUpdates->start();

    canImage = new QLabel(content);
    canImage->setPixmap(Pictures::lib_logo());
    canImage->setAlignment(Qt::AlignCenter);
    canImage->setToolTip(QStringLiteral("https://www.tessaline.invalid/"));
    canImage->setFocusPolicy(Qt::NoFocus);
    place(canImage, {71, 261, 179, 57}, *locks, kLeftBottom);

    // Keyboard order of the design.
    QWidget* order[] = {qList, popupFONTNAME, popupFONTSIZE, lstGrid, rb2[0], rb2[1], rb2[2], rb2[3], rb2[4], chkSRO,
                        chkLargeText, chkGridEdit, rb1[1], rb1[0], chkHoverbox};
    // Links each widget to the next: the 15 entries give 14 calls, from the action list to the
    // hover box check.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void wMain::connectControls() {
    connect(tbMain1, &QToolBar::actionTriggered, this, &wMain::tbMain1_Action);
    connect(lstGrid, &platform::ListBox::headerPressed, this, &wMain::lstGrid_HeaderPressed);
    connect(lstGrid, &platform::ListBox::cellClicked, this, &wMain::lstGrid_CellClick);
    connect(lstGrid, &platform::ListBox::mouseMoved, this, &wMain::lstGrid_MouseMove);
    connect(lstGrid, &platform::ListBox::mouseExited, this, &wMain::lstGrid_MouseExit);
    // Events on the grid's visible area pass through wMain::eventFilter before the grid gets them.
    lstGrid->viewport()->installEventFilter(this);
    // Either scroll bar moving can bring another cell under the pointer, so both share one
    // handler.
    connect(lstGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, &wMain::lstGrid_Scrolled);
    connect(lstGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &wMain::lstGrid_Scrolled);
    connect(popupFONTNAME, &QComboBox::currentIndexChanged, this, &wMain::popupFONTNAME_Change);
    connect(popupFONTSIZE, &QComboBox::currentIndexChanged, this, &wMain::popupFONTSIZE_Change);
    for (int i = 0; i < 5; ++i)
        connect(rb2[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) rb2_Action(i);
        });
    connect(qList, &SourceList::Open, this, &wMain::qList_Open);
    connect(qList, &SourceList::FolderDoubleClicked, this, &wMain::qList_FolderDoubleClicked);
    connect(qList, &SourceList::ItemSelected, this, &wMain::qList_ItemSelected);
    connect(qList, &SourceList::ItemDoubleClicked, this, &wMain::qList_ItemDoubleClicked);
    connect(chkLargeText, &QCheckBox::toggled, this, &wMain::chkLargeText_Action);
    // Only turning it off acts here, making the grid read-only; turning it on does nothing in this
    // handler.
    connect(chkGridEdit, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) lstGrid->SetEditable(false);
    });
    for (int i : {1, 0})
        connect(rb1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) rb1_Action(i);
        });
    connect(timCheckUpdates, &QTimer::timeout, this, &wMain::timCheckUpdates_Action);
}

void wMain::sSetupWindow() {
    sGetWindowPosition();
    mCodebaseStd::sSpeakText_IfSet(QStringLiteral("Welcome to Vellumax"));
    // The shorter captions on platform "L" are set before fitCaption measures, so the boxes widen
    // for the captions finally shown.
    if (mCodeBaseGlv::GETpPlatform() == QLatin1String("L")) {
        rb1[0]->setText(QStringLiteral("Apply All Cols"));
        chkGridEdit->setText(QStringLiteral("Grid Edit"));
    }
    // findChildren searches all descendants, so buttons inside the groups are fitted too.
    for (QAbstractButton* b : centralWidget()->findChildren<QAbstractButton*>()) fitCaption(b);
    chkGridEdit->setChecked(false);
    // The button starts unchecked, so this emits toggled now that connectControls has run, and
    // calls rb2_Action(1) for TAB.
    rb2[1]->setChecked(true);
    sApplyTwoColourSetting();
    refreshToolbarEnabling();
}

void wMain::sGetWindowPosition() { place_.restore(); }

void wMain::closeEvent(QCloseEvent* event) {
    sCloseWindow();
    event->accept();
}

// Task dialogs close first, while the main window still exists; the placement is stored unless
// App() exists and GETpPrefsDelete() answers true, when it is dropped instead.
void wMain::sCloseWindow() {
    closeTaskDialogs();
    if (!App() || !App()->GETpPrefsDelete()) place_.store();
    else place_.drop();
    mCodebaseStd::sFXWindowTransition(QStringLiteral("Flip"), QStringLiteral("Left"), 1, 0, this);
    QCoreApplication::quit();
}

void wMain::timCheckUpdates_Action() {
    // Only "TRUE" in any letter case starts the check: "true" and "True" do, while "yes" or an
    // empty setting do not.
    if (mGeneralSettings::GETpUpdateAtStartup().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        mCodebaseStd::sCheckForUpdates(false, this);
}

// Refuses while a job runs; jobsBegun_ grows only when a job is granted, so a caller comparing it
// before and after a request knows whether one began.
bool wMain::tryBeginJob() {
    if (busy_) return false;
    busy_ = true;
    ++jobsBegun_;
    return true;
}

// Clears the flag only; the count of begun jobs stays.
void wMain::endJob() { busy_ = false; }

QString wMain::fSaveFormat(int output) {
    static const char* const kFormats[] = {"XLS", "TAB", "CSV", "Custom", "Text"};
    // Out-of-range indexes give an empty string: 3 gives "Custom", while -1 or 5 give nothing.
    if (output < 0 || output >= static_cast<int>(std::size(kFormats))) return {};
    return QLatin1String(kFormats[output]);
}
