// The grid's behaviour and the view and scope options around it.
#include "mainwindow/wMain.h"

#include "app/Vellumax.h"
#include "app/ViewFonts.h"
#include "app/mGeneralSettings.h"
#include "controls/sourcelist/SourceList.h"
#include "mainwindow/wHover.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QSignalBlocker>

namespace {

const QString kHoverOffTag = QStringLiteral("Check the 'Hover Box' Control to View Cell Contents ...");
const char* const kFontSizes[] = {"6", "8", "9", "10", "11", "12", "14", "16", "18"};
constexpr int kDesignFontSizeIndex = 4;
constexpr int kZoomedInLeft = 20;
constexpr int kZoomedOutLeft = 330;
constexpr int kLargeRowHeight = 22;
constexpr int kSmallRowHeight = 17;

bool sameText(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

} // namespace

bool wMain::lstGrid_HeaderPressed(int column) {
    pCurrentColumn = column;
    // Only a data column can be chosen; the row numbers' heading shows none.
    lstGrid->SetChosenColumn(column >= 1 ? column : -1);
    return true;
}

bool wMain::lstGrid_CellClick(int row, int column) {
    if (!chkGridEdit->isChecked()) return false;
    lstGrid->SetEditable(true);
    lstGrid->EditCell(row, column);
    return false;
}

void wMain::lstGrid_MouseMove(int row, int column, QPoint globalPos) {
    hoverSeen_ = QCursor::pos();
    if (!chkHoverbox->isChecked()) {
        lstGrid->setToolTip(kHoverOffTag);
        return;
    }
    lstGrid->setToolTip({});
    // Right of the last column there is a row but no column: nothing to show there.
    if (row >= 0 && row < lstGrid->ListCount() && column >= 0 && column < lstGrid->ColumnCount())
        wHover::Instance().showText(globalPos, lstGrid->Cell(row, column), lstGrid->Heading(column));
    else if (wHover* h = wHover::Existing())
        h->hide();
}

void wMain::lstGrid_MouseExit() {
    // A leave does not always mean the pointer left the cells. One long move can land it on the
    // box's frame before the box follows it, and X11 reports leaves while the box is re-placed
    // though the pointer stays put.
    sHoverToPointer();
}

void wMain::lstGrid_PointerCheck() {
    // A reported motion or leave has placed the box already; only a move nobody reported counts.
    if (QCursor::pos() != hoverSeen_) sHoverToPointer();
}

void wMain::lstGrid_Scrolled() {
    if (const wHover* h = wHover::Existing(); h && h->isVisible()) sHoverToPointer();
}

void wMain::sHoverToPointer() {
    // Where the pointer rests on the grid, or on the box over the grid, the box goes beside it;
    // elsewhere (another window, a menu) it hides.
    QWidget* cells = lstGrid->viewport();
    const QPoint pointer = QCursor::pos();
    const QPoint inGrid = cells->mapFromGlobal(pointer);
    const QWidget* under = QApplication::widgetAt(pointer);
    wHover* h = wHover::Existing();
    const bool onCells = under == cells || cells->isAncestorOf(under);
    const bool onBox = h && h->isVisible() && h->frameGeometry().contains(pointer);
    if (cells->rect().contains(inGrid) && (onCells || onBox) && !QApplication::activePopupWidget()) {
        lstGrid_MouseMove(lstGrid->rowAt(inGrid.y()), lstGrid->columnAt(inGrid.x()), pointer);
        return;
    }
    hoverSeen_ = pointer;
    if (h) h->hide();
}

bool wMain::eventFilter(QObject* watched, QEvent* event) {
    // The motion that comes with an enter is dropped when it is at the last motion's pixel.
    if (watched == lstGrid->viewport() && event->type() == QEvent::Enter) lstGrid_PointerCheck();
    return QMainWindow::eventFilter(watched, event);
}

void wMain::sApplyTwoColourSetting() {
    lstGrid->SetTwoColourRows(mGeneralSettings::GETp2ColourGrid().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) ==
                              0);
}

void wMain::changeEvent(QEvent* event) {
    // The setting may have changed in another window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) sApplyTwoColourSetting();
    // Full screen may be refused or left through the window manager, not only by our toggle.
    if (event->type() == QEvent::WindowStateChange) menuBar()->setVisible(!isFullScreen());
    QMainWindow::changeEvent(event);
}

void wMain::popupFONTNAME_Open() {
    const QSignalBlocker quiet(popupFONTNAME);
    popupFONTNAME->addItems(QFontDatabase::families());
    int match = -1;
    for (int i = 0; i < popupFONTNAME->count(); ++i)
        if (sameText(popupFONTNAME->itemText(i), "Verdana")) match = i;
    // Without the design font the grid shows a stand-in; the pop-up names the one it shows.
    if (match < 0) match = popupFONTNAME->findText(QFontInfo(QFont(lstGrid->TextFont())).family());
    popupFONTNAME->setCurrentIndex(match);
}

void wMain::popupFONTNAME_Change() {
    const QString family = popupFONTNAME->currentText();
    if (!family.isEmpty()) lstGrid->SetTextFont(family);
}

void wMain::popupFONTSIZE_Open() {
    const QSignalBlocker quiet(popupFONTSIZE);
    for (const char* size : kFontSizes) popupFONTSIZE->addItem(QLatin1String(size));
    popupFONTSIZE->setCurrentIndex(kDesignFontSizeIndex);
}

void wMain::popupFONTSIZE_Change() {
    const int size = popupFONTSIZE->currentText().toInt();
    if (size > 0) lstGrid->SetTextSize(size);
}

void wMain::chkLargeText_Action() {
    const bool large = chkLargeText->isChecked();
    lstGrid->SetTextFont(ViewFonts::font(QLatin1String(large ? "System" : "SmallSystem")).family());
    lstGrid->SetDefaultRowHeight(large ? kLargeRowHeight : kSmallRowHeight);
}

void wMain::rb1_Action(int index) {
    if (index == 0) pAllColumns = true;
    else if (index == 1) pAllColumns = false;
}

void wMain::rb2_Action(int index) {
    if (index >= 0 && index <= 4) pOutput = index;
}

void wMain::sZoomIn() {
    AppOrThrow().SETpZoomStatus(QStringLiteral("In"));
    qList->hide();
    const QRect g = grpData->geometry();
    grpData->setGeometry(kZoomedInLeft, g.top(), centralWidget()->width() - 2 * kZoomedInLeft, g.height());
    canImage->hide();
}

void wMain::sZoomOut() {
    AppOrThrow().SETpZoomStatus(QStringLiteral("Out"));
    const QRect g = grpData->geometry();
    grpData->setGeometry(kZoomedOutLeft, g.top(), centralWidget()->width() - 20 - kZoomedOutLeft, g.height());
    qList->show();
    canImage->show();
}

void wMain::sSetColumnWidths(const QString& widthPerColumn) {
    QStringList widths;
    for (int c = 0; c < lstGrid->ColumnCount(); ++c) widths << widthPerColumn;
    lstGrid->SetColumnWidths(widths.join(QLatin1Char(',')));
}
