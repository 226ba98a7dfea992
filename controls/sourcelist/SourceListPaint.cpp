// SourceList: the paint pass. Run without a painter it only records where every row goes
// (rowTop, disclosure triangles, the selected row, the content height), which is how the list
// lays itself out outside paint events.
#include "controls/sourcelist/SourceList.h"
#include "controls/sourcelist/SourceListScroller.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTimer>

namespace {

// Colors are written as 0xRRGGBB with no alpha byte. rgb() below makes them opaque, since
// QColor::fromRgb ignores the alpha of a QRgb.
constexpr QRgb kBackgroundActive = 0xE6EDF5;
constexpr QRgb kBackgroundInactive = 0xE8E8E8;
constexpr QRgb kLines = 0xA5A5A5;
constexpr QRgb kTitleText = 0x718299;
constexpr QRgb kBandActiveTop = 0x6993CD;
constexpr QRgb kBandActiveBottom = 0x2755A0;
constexpr QRgb kBandInactiveTop = 0xB5B5B5;
constexpr QRgb kBandInactiveBottom = 0x8A8A8A;
constexpr QRgb kTriangle = 0x939BA4;

// Positions computed from a halved value drop their fraction.
int whole(double v) {
    // Truncates toward zero, so a scrolled position of -4.5 becomes -4.
    return static_cast<int>(v);
}

QColor rgb(QRgb c) {
    return QColor::fromRgb(c);
}

} // namespace

// A 13 pt system font gives 11 pt for SmallSystem, never below 6. A pixel-sized font reports no
// point size and is left alone. A text size above zero overrides the size either way.
QFont SourceList::rowFont() const {
    const QString name = fontName();
    QFont f = QGuiApplication::font();
    if (name == QLatin1String("SmallSystem")) {
        // The small system font is two points below the system font, as on the desktop it
        // was designed for (11 against 13).
        if (f.pointSizeF() > 0) f.setPointSizeF(std::max(6.0, f.pointSizeF() * 11.0 / 13.0));
    } else if (name != QLatin1String("System")) {
        f.setFamily(name);
    }
    if (mTextsize > 0) f.setPointSize(mTextsize);
    return f;
}

void SourceList::Event_Paint(QPainter& g) {
    const int laidOut = contentHeight_;
    pass(&g);
    // Rows changed behind the list's back: fit the scroll bar after this paint, not inside it.
    if (contentHeight_ != laidOut) QTimer::singleShot(0, this, [this] { relayout(); });
}

// The painter is optional: null means layout only. mDrowtop is the y cursor in unscrolled content
// coordinates, its final value is the content height, and it is reset so the next pass starts at
// the top.
void SourceList::pass(QPainter* g) {
    if (g) gDrawBackground(*g);
    gDrawRows(g, items);
    contentHeight_ = mDrowtop;
    if (g) gDrawBorder(*g);
    mDrowtop = 0;
}

void SourceList::gDrawBackground(QPainter& g) {
    g.fillRect(0, 0, g.device()->width(), g.device()->height(),
               rgb(isActiveWindow() ? kBackgroundActive : kBackgroundInactive));
}

// Marks a whole subtree as undrawn. Rows the pass reaches overwrite the mark, so children of
// collapsed rows stay at -1.
void SourceList::removeRowTopEntries(SourceListRows& rows) {
    for (auto& row : rows) {
        row->rowTop = -1;
        if (auto* title = dynamic_cast<SourceListTitle*>(row.get())) removeRowTopEntries(title->Rows());
        else if (auto* folder = dynamic_cast<SourceListFolder*>(row.get())) removeRowTopEntries(folder->Rows());
    }
}

void SourceList::gDrawRows(QPainter* g, SourceListRows& rows) {
    removeRowTopEntries(rows);
    for (auto& row : rows) {
        if (auto* title = dynamic_cast<SourceListTitle*>(row.get())) gDrawTitle(g, *title);
        else if (auto* divider = dynamic_cast<SourceListDivider*>(row.get())) gDrawDivider(g, *divider);
        else if (auto* folder = dynamic_cast<SourceListFolder*>(row.get())) gDrawFolder(g, *folder);
        else if (auto* item = dynamic_cast<SourceListItem*>(row.get())) gDrawItem(g, *item);
    }
}

void SourceList::gDrawTitle(QPainter* g, SourceListTitle& title) {
    title.rowTop = mDrowtop - mScrolly;
    int x = mMargin;
    const int h = g ? QFontMetrics(g->font()).height() : 0;
    // Puts the baseline near mid-row. Cursor 0, row 20, font height 14 and scroll 0 give 0 + 10 +
    // 7 - 2 = 15. Without a painter h is 0.
    const int y = whole(mDrowtop + mRowheight / 2.0 + h / 2.0 - 2 - mScrolly);
    if (title.expandable()) {
        title.DisclosureArrow = subDrawDisclosureArrow(g, mMargin + 2, title.expanded());
        x = mMargin + 14;
    }
    if (g) {
        QFont f = rowFont();
        f.setBold(true);
        g->setFont(f);
        const QString text = title.text().toUpper();
        // A white copy one pixel lower under the colored text gives it an engraved look.
        g->setPen(Qt::white);
        g->drawText(x, y + 1, text);
        g->setPen(rgb(kTitleText));
        g->drawText(x, y, text);
    }
    mDrowtop += mRowheight;
    // A collapsed title leaves its children at -1 from the clearing in gDrawRows.
    if (title.expanded()) gDrawRows(g, title.Rows());
}

// Every pass, layout-only ones included, records the selected row for keyboard navigation. Rows
// under a collapsed parent are not reached, so they never become selectedRow_ here.
void SourceList::gDrawFolder(QPainter* g, SourceListFolder& folder) {
    // With indent level 2 and indent amount 16, the triangle and icon start at x 32 before the
    // margin is added.
    const int x = folder.indentLevel() * mIndentamount;
    folder.rowTop = mDrowtop - mScrolly;
    if (folder.selected()) {
        if (g) subDrawSelection(*g);
        selectedRow_ = &folder;
    }
    folder.DisclosureArrow = subDrawDisclosureArrow(g, x, folder.expanded());
    if (g) {
        subDrawIcon(*g, x, folder.icon());
        subDrawText(*g, folder.indentLevel(), folder.text(), folder.selected());
    }
    mDrowtop += mRowheight;
    if (folder.expanded()) gDrawRows(g, folder.Rows());
    else removeRowTopEntries(folder.Rows());
}

void SourceList::gDrawItem(QPainter* g, SourceListItem& item) {
    const int x = item.indentLevel() * mIndentamount;
    item.rowTop = mDrowtop - mScrolly;
    if (item.selected()) {
        if (g) subDrawSelection(*g);
        selectedRow_ = &item;
    }
    if (g) {
        subDrawIcon(*g, x, item.icon());
        subDrawText(*g, item.indentLevel(), item.text(), item.selected());
    }
    mDrowtop += mRowheight;
}

// The cursor moves first, so rowTop holds the bottom of the divider's band and the line sits at
// its middle. Cursor 40 and row 20 give rowTop 60 and a line at y 50.
void SourceList::gDrawDivider(QPainter* g, SourceListDivider& divider) {
    mDrowtop += mRowheight;
    divider.rowTop = mDrowtop - mScrolly;
    if (!g) return;
    const int yl = whole(mDrowtop - mRowheight / 2.0 - mScrolly);
    g->setPen(rgb(kLines));
    g->drawLine(0, yl, width(), yl);
}

// The band covers the current row, inset one pixel at each side. The bottom color also draws the
// top edge.
void SourceList::subDrawSelection(QPainter& g) {
    const bool active = isActiveWindow();
    gradient(g, 1, mDrowtop - mScrolly, width() - 1, mRowheight, active ? kBandActiveTop : kBandInactiveTop,
             active ? kBandActiveBottom : kBandInactiveBottom, active ? kBandActiveBottom : kBandInactiveBottom);
}

// Draws h + 1 lines from y to y + h, blending each channel linearly from start to end: at h 20 and
// i 10 each channel is the average of the two. The first line is then redrawn in the line color.
void SourceList::gradient(QPainter& g, int x1, int y, int x2, int h, QRgb start, QRgb end, QRgb line) {
    if (h <= 0) return;  // no band without a height to ramp over
    for (int i = 0; i <= h; ++i) {
        const double a = double(i) / h, b = double(h - i) / h;
        const auto channel = [&](int shift) {
            return whole(a * ((end >> shift) & 0xFF) + b * ((start >> shift) & 0xFF));
        };
        g.setPen(QColor(channel(16), channel(8), channel(0)));
        g.drawLine(x1, y + i, x2, y + i);
    }
    g.setPen(rgb(line));
    g.drawLine(x1, y, x2, y);
}

// The triangle is built in widget coordinates, so IsWithin can test raw mouse positions.
// Collapsed, it points right and is 8 wide by 10 tall. Expanded, it points down and is 10 wide by
// 8 tall.
std::unique_ptr<Polygon> SourceList::subDrawDisclosureArrow(QPainter* g, int x, bool expanded) {
    const int X = x + mMargin - 11;
    const int T = whole(mDrowtop + mRowheight / 2.0 - 5 - mScrolly);
    auto arrow = std::make_unique<Polygon>();
    if (expanded) {
        arrow->AddPoint(X, T + 2);
        arrow->AddPoint(X + 10, T + 2);
        arrow->AddPoint(X + 5, T + 10);
    } else {
        arrow->AddPoint(X, T);
        arrow->AddPoint(X + 8, T + 5);
        arrow->AddPoint(X, T + 10);
    }
    if (g) {
        QPolygon corners;
        // Point k is read from entries 2k-1 and 2k of the flat coordinate list.
        for (int k = 1; k <= arrow->NumberOfPoints(); ++k)
            corners << QPoint(arrow->Points.at(2 * k - 1), arrow->Points.at(2 * k));
        g->setPen(rgb(kTriangle));
        g->setBrush(rgb(kTriangle));
        g->drawPolygon(corners);
        g->setBrush(Qt::NoBrush);
    }
    return arrow;
}

// A square of row height minus 4, centered in a row-high cell that starts at x plus the margin. A
// row of 20 gives a 16 px icon inset 2 px.
void SourceList::subDrawIcon(QPainter& g, int x, const QPixmap& picture) {
    const int s = mRowheight - 4;
    if (s <= 0 || picture.isNull()) return;
    const int left = whole(x + mMargin + mRowheight / 2.0 - s / 2.0);
    const int top = whole(mDrowtop + mRowheight / 2.0 - s / 2.0 - mScrolly);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawPixmap(QRect(left, top, s, s), picture);
}

void SourceList::setupForText(QPainter& g) {
    g.setPen(Qt::black);
    QFont f = rowFont();
    f.setBold(false);
    g.setFont(f);
}

// Changes font in place, so the caller draws with the same spacing the text was measured with.
QString SourceList::fitText(QFont& font, const QString& text, int level) const {
    // The scroll bar sits inside the right edge whenever the rows outgrow the list: its place is
    // kept free, so a text never runs under it.
    const int right = Scroller_ ? Scroller_->x() - 2 : width() - mMargin;
    const int room = std::max(right - textLeft(level), 0);
    const int wide = QFontMetrics(font).horizontalAdvance(text);
    if (wide > room && font.bold() && text.size() > 1) {
        // Bold runs wider than the plain text the list is laid out for: up to a pixel less
        // between letters before anything is cut.
        const qreal squeeze = std::min<qreal>(1.0, qreal(wide - room) / qreal(text.size() - 1) + 0.05);
        font.setLetterSpacing(QFont::AbsoluteSpacing, -squeeze);
    }
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, room);
}

// Selected text is bold and drawn white over a black copy one pixel lower. Unselected text is
// drawn once in plain black.
void SourceList::subDrawText(QPainter& g, int level, const QString& text, bool selected) {
    setupForText(g);
    const int h = QFontMetrics(g.font()).height();
    const int y = whole(mDrowtop + mRowheight / 2.0 + h / 2.0 - 2 - mScrolly);
    const int tx = textLeft(level);
    QFont font = g.font();
    font.setBold(selected);
    const QString shown = fitText(font, text, level);
    g.setFont(font);
    if (!selected) {
        g.drawText(tx, y, shown);
        return;
    }
    g.drawText(tx, y + 1, shown);
    g.setPen(Qt::white);
    g.drawText(tx, y, shown);
}

// Drawn last so no row covers it. The -1 keeps the right and bottom edges inside the device.
void SourceList::gDrawBorder(QPainter& g) {
    g.setPen(rgb(kLines));
    g.setBrush(Qt::NoBrush);
    g.drawRect(0, 0, g.device()->width() - 1, g.device()->height() - 1);
}
