#pragma once
// The small floating window that shows the whole text of the grid cell under the pointer.
// It never takes the focus; the main window's grid moves, fills, sizes, shows and hides it.
#include "app/WindowPlacement.h"

#include <QWidget>

class QLabel;

class wHover : public QWidget {
    Q_OBJECT
public:
    // The one hover window, created (over the main window) when there is none.
    static wHover& Instance();
    static wHover* Existing();

    ~wHover() override;

    QLabel* sttHover = nullptr;

    // At most this many characters of a cell are shown, then "…".
    static constexpr int kMaxShownChars = 10000;
    // The text shown for a cell's text.
    static QString fShownText(const QString& cellText);

    // Height for a text: 18 more for every further 38 characters of each of its lines, never
    // taller than `screenHeight` (0: no limit).
    static int fHeightFor(const QString& text, int screenHeight);

    // Places the box at the screen point `topLeft` (its content area) for the cell text `text`
    // under `heading`. The box grows as the text needs, up to the screen, wider only when the
    // screen is not tall enough, and stays on the screen.
    void showText(QPoint topLeft, const QString& text, const QString& heading);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit wHover(QWidget* parent);
    void sGetWindowPosition();
    QSize sizeFor(const QString& text, QSize screen) const;

    const QString pWindowName = QStringLiteral("Hover");
    WindowPlace place_{this, pWindowName};
    QRect sizedFor_;  // the screen area the box was last sized for
    QSize boxSize_;
};
