#pragma once
// The small floating window that shows the whole text of the grid cell under the pointer.
// It never takes the focus; the main window's grid moves, fills, sizes, shows and hides it.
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

    // Height for a cell text of `length` characters: 18 more for every further 38 characters,
    // never taller than `screenHeight`.
    static int fHeightFor(int length, int screenHeight);

    // Places the box at the screen point `topLeft` (its content area) for `text` under `heading`.
    void showText(QPoint topLeft, const QString& text, const QString& heading);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit wHover(QWidget* parent);
    void sGetWindowPosition();
    void storePosition();

    const QString pWindowName = QStringLiteral("Hover");
    bool stored_ = false;
};
