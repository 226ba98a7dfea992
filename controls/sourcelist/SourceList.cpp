// SourceList: top-level rows, properties, opening and the scroll bar.
#include "controls/sourcelist/SourceList.h"

#include "app/StringUtils.h"
#include "controls/sourcelist/SourceListRowRules.h"
#include "controls/sourcelist/SourceListScroller.h"

#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleHints>

SourceList::SourceList(QWidget* parent) : BufferedCanvas(parent) {
    // Every pixel is painted by the list itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

SourceList::~SourceList() {
    // Detaches the scroll bar's signals from this list so that none reaches it while it is
    // destroyed.
    if (Scroller_) Scroller_->disconnect(this);
}

SourceListScroller* SourceList::Scroller() const {
    return Scroller_.data();
}

int SourceList::ListCount() const {
    return int(items.size());
}

SourceListRow* SourceList::Item(int index) const {
    return rowAt(items, index);
}

SourceListItem* SourceList::AddItem(const QString& text, const QPixmap& icon, const QVariant& tag) {
    auto item = SourceListRowRules::newItem(this, nullptr, StringUtils::TitleCase(text), icon, tag);
    SourceListItem* added = item.get();
    items.push_back(std::move(item));
    Refresh(false);
    return added;
}

// Recurses through titles and folders and clears selectedRow_ and mouseDownOnRow when either
// points at a row in the subtree, so neither dangles once those rows are destroyed.
void SourceList::forgetRows(const SourceListRows& rows) {
    for (const auto& row : rows) {
        if (row.get() == selectedRow_) selectedRow_ = nullptr;
        if (row.get() == mouseDownOnRow) mouseDownOnRow = nullptr;
        if (auto* title = dynamic_cast<SourceListTitle*>(row.get())) forgetRows(title->Rows());
        else if (auto* folder = dynamic_cast<SourceListFolder*>(row.get())) forgetRows(folder->Rows());
    }
}

void SourceList::RemoveAllRows() {
    forgetRows(items);
    items.clear();
    Refresh(false);
}

void SourceList::RemoveRow(int index) {
    if (index < 0 || index >= ListCount()) return;
    const auto at = items.begin() + index;
    SourceListRows removed;
    // The row is moved out first so the pointers can be cleared while it still exists; removed
    // destroys it on return.
    removed.push_back(std::move(*at));
    items.erase(at);
    forgetRows(removed);
    Refresh(false);
}

SourceListTitle* SourceList::AddTitle(std::unique_ptr<SourceListTitle> title) {
    SourceListTitle* added = title.get();
    items.push_back(std::move(title));
    Refresh(false);
    return added;
}

SourceListFolder* SourceList::AddFolder(std::unique_ptr<SourceListFolder> folder) {
    SourceListFolder* added = folder.get();
    items.push_back(std::move(folder));
    Refresh(false);
    return added;
}

SourceListDivider* SourceList::AddDivider() {
    auto divider = std::make_unique<SourceListDivider>();
    SourceListDivider* added = divider.get();
    items.push_back(std::move(divider));
    Refresh(false);
    return added;
}

template <typename Row>
Row* SourceList::insertAt(int index, std::unique_ptr<Row> row) {
    Row* added = row.get();
    items.insert(items.begin() + std::max(index, 0), std::move(row));
    Refresh(false);
    return added;
}

SourceListTitle* SourceList::InsertTitle(int index, std::unique_ptr<SourceListTitle> title) {
    if (index > ListCount() - 1) return AddTitle(std::move(title));
    return insertAt(index, std::move(title));
}

SourceListFolder* SourceList::InsertFolder(int index, std::unique_ptr<SourceListFolder> folder) {
    if (index > ListCount() - 1) return AddFolder(std::move(folder));
    return insertAt(index, std::move(folder));
}

SourceListItem* SourceList::InsertItem(int index, const QString& text, const QPixmap& icon, const QVariant& tag) {
    if (index > ListCount() - 1) return AddItem(text, icon, tag);
    return insertAt(index, SourceListRowRules::newItem(this, nullptr, text, icon, tag));
}

void SourceList::DeselectAll() {
    ClearSelections(items);
}

void SourceList::ClearSelections(SourceListRows& rows) {
    // Only the outermost call resets the flag, and a flag already set on entry stays set. Without
    // this, the nested calls for titles and folders would clear it while the outer loop was still
    // unselecting rows, and each of those rows would then repaint.
    const bool outermost = !refreshing;
    refreshing = true;
    for (auto& row : rows) {
        if (auto* title = dynamic_cast<SourceListTitle*>(row.get())) {
            ClearSelections(title->Rows());
        } else if (auto* folder = dynamic_cast<SourceListFolder*>(row.get())) {
            folder->setSelected(false);
            ClearSelections(folder->Rows());
        } else if (auto* item = dynamic_cast<SourceListItem*>(row.get())) {
            item->setSelected(false);
        }
    }
    if (outermost) refreshing = false;
}

// --- properties

void SourceList::setRowHeight(int v) {
    mRowheight = v;
    Refresh(false);
}

void SourceList::setIndentAmount(int v) {
    mIndentamount = v;
    Refresh(false);
}

void SourceList::setMargin(int v) {
    mMargin = v;
    Refresh(false);
}

void SourceList::setTextSize(int v) {
    mTextsize = v;
    Refresh(false);
}

QString SourceList::fontName() const {
    return mFont.isEmpty() ? QStringLiteral("System") : mFont;
}

void SourceList::setFontName(const QString& name) {
    mFont = name;
    Refresh(false);
}

void SourceList::setScrollY(int v) {
    mScrolly = v;
    Refresh(false);
}

QPixmap SourceList::fallbackIcon() const {
    // A row height of 20 gives a 16 x 16 light grey square with a darker one-pixel border; drawing
    // to side - 1 keeps that border inside the pixmap. A height of 4 or less gives a null pixmap.
    const int side = mRowheight - 4;
    if (side <= 0) return QPixmap();
    QPixmap picture(side, side);
    picture.fill(QColor(0xDA, 0xDA, 0xDA));
    QPainter g(&picture);
    g.setPen(QColor(0xAD, 0xAD, 0xAD));
    g.drawRect(0, 0, side - 1, side - 1);
    return picture;
}

QPixmap SourceList::defaultItemIcon() const {
    return mDefaultitemicon.isNull() ? fallbackIcon() : mDefaultitemicon;
}

QPixmap SourceList::defaultFolderIcon() const {
    return mDefaultfoldericon.isNull() ? fallbackIcon() : mDefaultfoldericon;
}

int SourceList::doubleClickTime() const {
    // Converts milliseconds to ticks of 1/60 s, so 500 ms gives 30.
    return QGuiApplication::styleHints()->mouseDoubleClickInterval() * 60 / 1000;
}

// --- opening, layout and the scroll bar

void SourceList::Event_Open() {
    // The first SourceListScroller child becomes the scroll bar, and any later ones are ignored.
    for (QObject* child : children()) {
        if (auto* scroller = qobject_cast<SourceListScroller*>(child)) {
            Scroller_ = scroller;
            placeScroller();
            break;
        }
    }
    setFocusPolicy(Qt::StrongFocus);
    emit Open();
    // Laying out after emitting Open positions whatever the Open handlers added and fits the
    // scroll bar to it.
    relayout();
}

void SourceList::placeScroller() {
    if (!Scroller_) return;
    // Pins the scroll bar to the right edge with a one-pixel inset at top and bottom; the height
    // stays non-negative for lists under 2 pixels tall.
    Scroller_->setGeometry(width() - Scroller_->width(), 1, Scroller_->width(), std::max(height() - 2, 0));
}

void SourceList::SetupScroller() {
    SourceListScroller* scroller = Scroller_.data();
    if (!scroller) return;
    scroller->setMinimum(0);
    // Content of 500 px in a 300 px list gives a maximum of 200.
    if (contentHeight_ > height()) {
        scroller->setMaximum(contentHeight_ - height());
        scroller->show();
    } else {
        scroller->setValue(0);
        scroller->setMaximum(0);
        scroller->hide();
    }
    placeScroller();
}

void SourceList::relayout() {
    // The scroll bar's value may change while it is fitted, which asks for another layout.
    if (layingOut_) {
        layoutAgain_ = true;
        return;
    }
    layingOut_ = true;
    for (int round = 0; round < 4; ++round) {
        layoutAgain_ = false;
        pass(nullptr);
        SetupScroller();
        if (!layoutAgain_) break;
    }
    layingOut_ = false;
}

void SourceList::Refresh(bool eraseBackground) {
    // Layout comes first so the repaint uses current row positions and the current scroll range.
    relayout();
    BufferedCanvas::Refresh(eraseBackground);
}

void SourceList::RefreshRect(int x, int y, int width, int height, bool eraseBackground) {
    relayout();
    BufferedCanvas::RefreshRect(x, y, width, height, eraseBackground);
}

void SourceList::resizeEvent(QResizeEvent* event) {
    BufferedCanvas::resizeEvent(event);
    // The scroll bar moves to the new right edge before relayout compares the content height with
    // the new height.
    placeScroller();
    relayout();
}

void SourceList::changeEvent(QEvent* event) {
    // The band and background colours follow the window's active state.
    if (event->type() == QEvent::ActivationChange) update();
    BufferedCanvas::changeEvent(event);
}
