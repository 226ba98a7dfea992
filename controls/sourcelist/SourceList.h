#pragma once
// The action list: a self-drawn list of titles, folders, items and dividers with selection,
// expansion, keyboard navigation and a companion scroll bar (a SourceListScroller made as its
// child). The owner connects the signals, then fills the list in its Open handler:
//
//     auto* title = qList->AddTitle(std::make_unique<SourceListTitle>(qList, "ACTIONS", false));
//     auto* folder = title->AddFolder(std::make_unique<SourceListFolder>(qList, "remove"));
//     folder->AddItem("remove leading spaces");   // stored as "Remove Leading Spaces"
//     qList->AddDivider();
//
// Open is raised once, at the first show or at ensureOpened(), whichever comes first.
#include "controls/sourcelist/BufferedCanvas.h"
#include "controls/sourcelist/SourceListDivider.h"
#include "controls/sourcelist/SourceListFolder.h"
#include "controls/sourcelist/SourceListItem.h"
#include "controls/sourcelist/SourceListRow.h"
#include "controls/sourcelist/SourceListTitle.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>

class SourceListScroller;
class QFont;

class SourceList : public BufferedCanvas {
    Q_OBJECT
public:
    explicit SourceList(QWidget* parent = nullptr);
    ~SourceList() override;

    // --- Top-level rows. Every operation ends in a repaint. ---
    int ListCount() const;
    // A new item at the top level, its text in title case.
    SourceListItem* AddItem(const QString& text, const QPixmap& icon = QPixmap(), const QVariant& tag = QVariant());
    // The top-level row at index, or nullptr outside 0..ListCount()-1.
    SourceListRow* Item(int index) const;
    void RemoveAllRows();
    SourceListTitle* AddTitle(std::unique_ptr<SourceListTitle> title);
    // The insert operations append past the last row and insert at 0 for a negative index.
    SourceListTitle* InsertTitle(int index, std::unique_ptr<SourceListTitle> title);
    // Appending goes through AddItem (title case); an insert keeps the text as given.
    SourceListItem* InsertItem(int index, const QString& text, const QPixmap& icon = QPixmap(),
                               const QVariant& tag = QVariant());
    SourceListDivider* AddDivider();
    SourceListFolder* AddFolder(std::unique_ptr<SourceListFolder> folder);
    SourceListFolder* InsertFolder(int index, std::unique_ptr<SourceListFolder> folder);
    // Fits the scroll bar to the content height: shown with maximum = excess while the rows are
    // taller than the list, else hidden with value and maximum 0.
    void SetupScroller();
    // Clears the selection of every folder and item at every depth.
    void DeselectAll();
    void RemoveRow(int index);

    // The text a row shows for `text` at indent level `level`, bold when selected: whole when it
    // fits left of the scroll bar's place, else cut with an ellipsis. `font` is the row font,
    // made a little tighter for a bold text that would not fit otherwise.
    QString fitText(QFont& font, const QString& text, int level) const;
    // The font of folder and item texts (not bold).
    QFont rowFont() const;

    // --- Layout and look. Setters of layout values repaint. ---
    int rowHeight() const { return mRowheight; }
    void setRowHeight(int v);
    int indentAmount() const { return mIndentamount; }
    void setIndentAmount(int v);
    int margin() const { return mMargin; }
    void setMargin(int v);
    // Point size of row and title text; 0 is the font's own size.
    int textSize() const { return mTextsize; }
    void setTextSize(int v);
    // "System" (also when empty), "SmallSystem" or an installed family.
    QString fontName() const;
    void setFontName(const QString& name);
    int scrollY() const { return mScrolly; }
    void setScrollY(int v);
    // Without a stored icon (a null pixmap counts as none) each read makes a fresh grey square
    // of rowHeight - 4 pixels. Setting one does not repaint.
    QPixmap defaultItemIcon() const;
    void setDefaultItemIcon(const QPixmap& icon) { mDefaultitemicon = icon; }
    QPixmap defaultFolderIcon() const;
    void setDefaultFolderIcon(const QPixmap& icon) { mDefaultfoldericon = icon; }
    // The system's double-click interval in ticks of 1/60 s, read at each call.
    int doubleClickTime() const;
    void setDoubleClickTime(int) {}

    // The row last selected by mouse or key, or painted as selected; never cleared.
    SourceListRow* selectedRow() const { return selectedRow_; }
    SourceListScroller* Scroller() const;
    // Content height of the last layout pass.
    int contentHeight() const { return contentHeight_; }

    // True while DeselectAll runs; the rows' selected setters then skip their repaint.
    bool refreshing = false;

    void Refresh(bool eraseBackground) override;
    void RefreshRect(int x, int y, int width, int height, bool eraseBackground) override;

signals:
    void Open();
    void ItemSelected(SourceListItem* item);
    void FolderSelected(SourceListFolder* folder);
    void ItemDoubleClicked(SourceListItem* item);
    void FolderDoubleClicked(SourceListFolder* folder);

protected:
    void Event_Open() override;
    void Event_Paint(QPainter& g) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Painting and layout: with g null the pass only records where each row goes.
    void pass(QPainter* g);
    void gDrawBackground(QPainter& g);
    void gDrawRows(QPainter* g, SourceListRows& rows);
    static void removeRowTopEntries(SourceListRows& rows);
    void gDrawTitle(QPainter* g, SourceListTitle& title);
    void gDrawFolder(QPainter* g, SourceListFolder& folder);
    void gDrawItem(QPainter* g, SourceListItem& item);
    void gDrawDivider(QPainter* g, SourceListDivider& divider);
    void subDrawSelection(QPainter& g);
    static void gradient(QPainter& g, int x1, int y, int x2, int h, QRgb start, QRgb end, QRgb line);
    std::unique_ptr<Polygon> subDrawDisclosureArrow(QPainter* g, int x, bool expanded);
    void subDrawIcon(QPainter& g, int x, const QPixmap& picture);
    void subDrawText(QPainter& g, int level, const QString& text, bool selected);
    int textLeft(int level) const { return level * mIndentamount + mMargin + mRowheight + 3; }
    void setupForText(QPainter& g);
    void gDrawBorder(QPainter& g);
    void relayout();
    void placeScroller();
    QPixmap fallbackIcon() const;

    // Input.
    bool Event_MouseDown(int x, int y);
    void Event_MouseUp(int x, int y);
    bool Event_KeyDown(int key);
    SourceListRow* getRowFromY(const SourceListRows& rows, int y) const;
    bool DisclosureClick();
    bool DoubleClicked(SourceListRow* row) const;
    void SelectPriorRow();
    void SelectNextRow();
    void selectByProbe(int probe);
    void ClearSelections(SourceListRows& rows);
    static std::int64_t ticks();

    template <typename Row>
    Row* insertAt(int index, std::unique_ptr<Row> row);
    // Drops the list's references to rows that are about to be destroyed.
    void forgetRows(const SourceListRows& rows);

    SourceListRows items;
    int mRowheight = 0;
    QPixmap mDefaultitemicon;
    QPixmap mDefaultfoldericon;
    int mDrowtop = 0;
    int mIndentamount = 0;
    int mMargin = 0;
    int mTextsize = 0;
    QString mFont;
    int mScrolly = 0;
    int mouseDownX = 0;
    int mouseDownY = 0;
    SourceListRow* mouseDownOnRow = nullptr;
    std::int64_t FirstClickTime = 0;
    // A double click ends its click sequence, so a third press starts a new one.
    bool clickSequenceSpent_ = false;
    bool releasePending_ = false;
    SourceListRow* selectedRow_ = nullptr;
    QPointer<SourceListScroller> Scroller_;
    int contentHeight_ = 0;
    bool layingOut_ = false;
    bool layoutAgain_ = false;
};
