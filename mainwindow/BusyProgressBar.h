#pragma once
// A progress bar whose busy state (minimum == maximum: the amount of work is unknown) reads as
// busy: a block sliding to and fro over an empty groove, where the desktop style would draw a
// full bar. With a range it draws as any progress bar.
#include <QProgressBar>
#include <QTimer>

class BusyProgressBar : public QProgressBar {
public:
    explicit BusyProgressBar(QWidget* parent = nullptr);

    bool busy() const { return minimum() == maximum(); }
    // Where the sliding block stands now, in the bar's coordinates (empty when not busy).
    QRect busyBlock() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void step();

    QTimer timer_;
    int phase_ = 0;  // 0 .. 2 * travel: out and back
};
