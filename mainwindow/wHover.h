#pragma once
// The small floating window that shows the whole text of the grid cell under the pointer.
// It never takes the focus; the main window's grid moves, fills, sizes, shows and hides it.
// Instance() makes the one hover window over the main window when there is none.
#include "app/SingleWindow.h"
#include "app/WindowPlacement.h"
#include "mainwindow/WrappedLabel.h"

#include <QMargins>
#include <QTimer>
#include <QWidget>

class wHover : public QWidget, public SingleWindow<wHover> {
    Q_OBJECT
    friend class SingleWindow<wHover>;

public:
    ~wHover() override;

    WrappedLabel* sttHover = nullptr;

    // At most this many characters of a cell are shown, then "…".
    static constexpr int kMaxShownChars = 10000;
    // The text shown for a cell's text.
    static QString fShownText(const QString& cellText);

    // Height for a text: 18 more for every further 38 characters of each of its lines, never
    // taller than `screenHeight` (0: no limit).
    static int fHeightFor(const QString& text, int screenHeight);

    // Shows the cell text `text` under `heading` beside the screen point `pointer`, never under
    // it (see HoverPlacement). The box grows as the text needs, up to the screen's free area,
    // wider only when that area is not tall enough.
    void showText(QPoint pointer, const QString& text, const QString& heading);

    // While the box is shown it checks this often whether it still is what the pointer at rest
    // needs: X11 reports no motion back to the pixel of the last one Qt delivered, and a step onto
    // the box only as a leave and an enter; a window manager may frame it otherwise than measured.
    static constexpr int kRestCheckMs = 100;
    // One such check: asks the grid to follow an unreported move (restCheckDue), then places the
    // box again beside the same pointer when its frame does not lie wholly on the free area.
    void checkRest();

signals:
    void restCheckDue();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    wHover();
    void sGetWindowPosition();
    void keepOnArea();
    // Sizes and places the box for its text beside `pointer`.
    void placeBeside(QPoint pointer);
    // The free area of the screen under `pointer`.
    QRect areaAt(QPoint pointer) const;
    // The content size for the label's text, at most `most` (width first, as the screen allows).
    QSize sizeFor(const QString& text, QSize most) const;
    // The frame around the content: the window manager's once it has framed the box.
    QMargins frame();
    // Moves and sizes the box in one step, so that it never lies, even for a moment, where
    // neither its old nor its new place is (the pointer may be there).
    void setPlace(const QRect& box);

    const QString pWindowName = QStringLiteral("Hover");
    WindowPlace place_{this, pWindowName};
    // Content sizes worked out for the shown text: the largest size allowed, the size got.
    struct Sized {
        QSize most;
        QSize size;
    };
    Sized sized_[2];
    QPoint pointer_;  // the pointer the box was placed beside
    QTimer restCheck_{this};
};
