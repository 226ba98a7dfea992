#pragma once
// A label for one line of text that may outgrow it (the status line's counts and times). A text
// wider than the label is drawn cut at its end with an ellipsis, so its start stays readable,
// instead of being clipped on both sides when centred. text() keeps the whole text. Word-wrapped
// labels draw as usual.
#include <QLabel>

class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};
