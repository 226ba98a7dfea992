/*
 * Shows the cache's stored window records in a six-column list and lets the user reset or delete
 * the selected one. After the controls are built, opening centres the window, writes the column
 * headings and fills the list from the cache. Selection changes reach lstWindows_Change through a
 * queued call, and it enables both buttons only when the selected row has a name. Each button acts
 * on that name in the cache and then refills the whole list, so the list shows the stored records
 * after every action. Closing runs a flip transition, then forget(), then accepts the close.
 */
#include "windows/wViewWinSettings.h"

#include "app/EdgeLocks.h"
#include "app/Links.h"
#include "app/Vellumax.h"
#include "app/ViewFonts.h"
#include "app/mCodeBaseCsh.h"
#include "app/mCodeBaseGlv.h"
#include "platform/grid/ListBox.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kWidth = 568;
constexpr int kHeight = 272;
const QColor kEvenRows(0xE6, 0xED, 0xF5);

// Buttons start disabled and only lstWindows_Change enables them; with neither auto-default nor
// default, Enter does not press them.
QPushButton* addButton(QWidget* parent, const char* name, const QRect& r, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    b->setFont(ViewFonts::font(QStringLiteral("System")));
    b->setEnabled(false);
    b->setFocusPolicy(Qt::ClickFocus);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

wViewWinSettings::wViewWinSettings()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMaximizeButtonHint) {
    // The widget is deleted once closed, after closeEvent has run.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Window Settings"));
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(32000, 32000);
    resize(kWidth, kHeight);
    _CreateControls0();
    Event_Open();
}

void wViewWinSettings::_CreateControls0() {
    auto* locks = new EdgeLocks(this, {kWidth, kHeight});
    grpBox1 = new QGroupBox(QStringLiteral("Window Settings"), this);
    grpBox1->setObjectName(QStringLiteral("grpBox1"));
    grpBox1->setGeometry(20, 14, 528, 213);
    grpBox1->setFont(ViewFonts::smallSystem());
    locks->add(grpBox1, {true, true, true, true});

    lstWindows = new platform::ListBox(grpBox1);
    lstWindows->setObjectName(QStringLiteral("lstWindows"));
    // The rectangle is written in window coordinates and shifted into the group box's own: (25 −
    // 20, 34 − 14) puts the list at (5, 20) inside the box.
    lstWindows->setGeometry(QRect(25, 34, 518, 187).translated(-grpBox1->geometry().topLeft()));
    lstWindows->setFont(ViewFonts::smallSystem());
    lstWindows->SetColumnCount(6);
    lstWindows->SetHasHeading(true);
    lstWindows->SetColumnWidths(QStringLiteral("150,*,*,*,*,*"));
    lstWindows->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lstWindows->SetSelectionType(0);
    lstWindows->SetDragReorder(false);
    lstWindows->SetGridLinesHorizontal(1);
    lstWindows->SetGridLinesVertical(3);
    lstWindows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstWindows->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Whole rows striped, the first light blue-grey.
    lstWindows->SetRowColours(kEvenRows, Qt::white);
    lstWindows->SetTwoColourRows(true);
    auto* listLocks = new EdgeLocks(grpBox1, grpBox1->size());
    listLocks->add(lstWindows, {true, true, true, true});

    btnReset = addButton(this, "btnReset", {463, 234, 80, 22}, QStringLiteral("Reset"));
    btnDelete = addButton(this, "btnDelete", {371, 234, 80, 22}, QStringLiteral("Delete"));
    locks->add(btnReset, {false, false, true, true});
    locks->add(btnDelete, {false, false, true, true});

    // The store signals only the first change until the list takes its changes, so the handler
    // runs once the input is done and lets the list take them.
    connect(&lstWindows->store(), &platform::GridStore::selectionChanged, this,
            [this] { QTimer::singleShot(0, this, &wViewWinSettings::lstWindows_Change); });
    connect(btnReset, &QPushButton::clicked, this, &wViewWinSettings::btnReset_Action);
    connect(btnDelete, &QPushButton::clicked, this, &wViewWinSettings::btnDelete_Action);
}

// Example: a 1365-pixel-wide screen and a 568 minimum give 797 / 2.0 = 398.5, truncated to 398; a
// 500-pixel screen gives −34.
QPoint wViewWinSettings::fCentredPlace(int screenWidth, int screenHeight, QSize minimum) {
    // Halves are truncated towards zero: an odd difference drops its half pixel.
    return {static_cast<int>((screenWidth - minimum.width()) / 2.0),
            static_cast<int>((screenHeight - minimum.height()) / 2.0)};
}

void wViewWinSettings::sGetWindowPosition() {
    // The minimum size is used, not the current size; the constructor set both to 568 × 272, so
    // they match at open.
    move(fCentredPlace(mCodeBaseGlv::GETpMainScreenWidth(), mCodeBaseGlv::GETpMainScreenHeight(), minimumSize()));
}

void wViewWinSettings::Event_Open() {
    sGetWindowPosition();
    const char* const headings[] = {"Name", "Height", "Width", "Left", "Top", "TransP"};
    // The six headings must stay in step with SetColumnCount(6) and the five values written per
    // row in sShowWindows.
    for (int c = 0; c < 6; ++c) lstWindows->SetHeading(c, QLatin1String(headings[c]));
    sShowWindows();
}

void wViewWinSettings::sShowWindows() {
    lstWindows->DeleteAllRows();
    const auto rows = mCodeBaseCsh::SQL_f_Cache_FetchAllWindowSettings();
    // When the fetch yields nothing, the list stays empty and the call to lstWindows_Change below
    // disables both buttons.
    if (rows) {
        for (const mCodeBaseCsh::WindowRecord& r : *rows) {
            lstWindows->AddRow(r.name);
            // The new row is the last one; its name goes in column 0 and the five numbers fill
            // columns 1 to 5 in heading order.
            const int row = lstWindows->ListCount() - 1;
            const int values[] = {r.height, r.width, r.left, r.top, r.transp};
            for (int c = 0; c < 5; ++c) lstWindows->SetCell(row, c + 1, QString::number(values[c]));
        }
    }
    lstWindows->UpdateNow();
    // Called directly so the buttons match the selection left after the refill.
    lstWindows_Change();
}

QString wViewWinSettings::selectedName() const {
    for (int row = 0; row < lstWindows->ListCount(); ++row)
        if (lstWindows->Selected(row)) return lstWindows->Cell(row, 0);
    return {};
}

void wViewWinSettings::lstWindows_Change() {
    lstWindows->UpdateNow();
    const bool named = !selectedName().isEmpty();
    btnReset->setEnabled(named);
    btnDelete->setEnabled(named);
}

void wViewWinSettings::btnReset_Action() {
    const QString name = selectedName();
    if (name.isEmpty()) return;
    // The window keeps opening at its default place for the rest of the run.
    AppOrThrow().pDontWriteWinPosZero = true;
    // All five values are written as zero, and the refill shows them as 0.
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(name, 0, 0, 0, 0, 0);
    sShowWindows();
}

void wViewWinSettings::btnDelete_Action() {
    const QString name = selectedName();
    if (name.isEmpty()) return;
    mCodeBaseCsh::SQL_s_Cache_DeleteWindowRecord(name);
    // The refill ends in lstWindows_Change, which sets both buttons from whatever selection
    // remains.
    sShowWindows();
}

void wViewWinSettings::Event_Close() {
    mCodebaseStd::sFXWindowTransition(QStringLiteral("Flip"), QStringLiteral("Left"), 1, 0, this);
}

void wViewWinSettings::closeEvent(QCloseEvent* event) {
    // The transition runs while the window is still open, before forget() and before the close is
    // accepted.
    Event_Close();
    forget();
    event->accept();
}
