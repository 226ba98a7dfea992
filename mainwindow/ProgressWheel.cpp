#include "mainwindow/ProgressWheel.h"

#include <QPainter>
#include <QTimer>

// A 16 px busy wheel of 12 spokes whose brightest spoke moves one place every 80 ms. The timer
// runs only while the wheel is shown.
ProgressWheel::ProgressWheel(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    timer_->setInterval(80);
    connect(timer_, &QTimer::timeout, this, [this] {
        // step_ cycles 0..11, one value per spoke.
        step_ = (step_ + 1) % 12;
        update();
    });
}

void ProgressWheel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    QPen pen(palette().windowText().color());
    pen.setWidthF(std::max(1.5, side / 10.0));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < 12; ++i) {
        QColor c = pen.color();
        // Opacity rises from 0.15 to 1.0 around the wheel. With step_ 0, spoke 0 gets 0.15 and
        // spoke 11 gets 1.0; each step shifts this by one spoke.
        c.setAlphaF(0.15 + 0.85 * (((i - step_ + 12) % 12) / 11.0));
        pen.setColor(c);
        p.setPen(pen);
        // Each spoke runs from 22% to 45% of the smaller side from the centre; 12 rotations of 30°
        // make a full turn.
        p.drawLine(QPointF(0, side * 0.22), QPointF(0, side * 0.45));
        p.rotate(30);
    }
}

void ProgressWheel::showEvent(QShowEvent*) { timer_->start(); }
void ProgressWheel::hideEvent(QHideEvent*) { timer_->stop(); }
