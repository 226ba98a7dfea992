// The canvas under the action list: when it buffers, and what a buffered repaint costs.
#include "controls/sourcelist/BufferedCanvas.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Canvas : public BufferedCanvas {
public:
    std::optional<int> version;
    bool failAllocation = false;
    int paints = 0;
    int opens = 0;
    QColor colour = Qt::green;

protected:
    void Event_Open() override { ++opens; }
    void Event_Paint(QPainter& g) override {
        ++paints;
        g.fillRect(0, 0, g.device()->width(), g.device()->height(), colour);
    }
    std::optional<int> systemVersion() const override { return version; }
    QImage allocateBuffer(QSize size, QImage::Format format) const override {
        return failAllocation ? QImage() : BufferedCanvas::allocateBuffer(size, format);
    }
};

// A shown canvas on the given system version.
std::unique_ptr<Canvas> shown(std::optional<int> version) {
    auto c = std::make_unique<Canvas>();
    c->version = version;
    c->resize(40, 30);
    c->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(c.get()));
    return c;
}

// The real canvas, as the list uses it.
class Plain : public BufferedCanvas {
    void Event_Paint(QPainter&) override {}
};

} // namespace

TEST(BufferedCanvas, DecidesOnBufferingFromTheSystemVersion) {
    struct Case {
        std::optional<int> version;
        bool buffered;
    } cases[] = {{0x0FFF, true}, {0x1000, false}, {0x1049, false}, {std::nullopt, true}};
    for (const auto& c : cases) {
        Canvas canvas;
        canvas.version = c.version;
        EXPECT_FALSE(canvas.RequiresBuffering());  // never opened: unbuffered
        canvas.ensureOpened();
        canvas.ensureOpened();
        EXPECT_EQ(canvas.opens, 1);
        EXPECT_EQ(canvas.RequiresBuffering(), c.buffered) << (c.version ? *c.version : -1);
    }
    Plain plain;
    plain.ensureOpened();
    EXPECT_FALSE(plain.RequiresBuffering());  // every system Qt runs on
    EXPECT_EQ(plain.Buffer(), nullptr);
    EXPECT_EQ(plain.Mask(), nullptr);
}

TEST(BufferedCanvas, UnbufferedPaintsStraightOntoTheWidget) {
    auto c = shown(0x1000);
    EXPECT_EQ(c->opens, 1);  // the first show opens it
    c->paints = 0;
    c->Refresh(false);
    EXPECT_EQ(c->paints, 0);  // the widget repaints later, through its paint event
    EXPECT_EQ(c->grab().toImage().pixel(5, 5), QColor(Qt::green).rgb());
    EXPECT_EQ(c->paints, 1);
    EXPECT_EQ(c->Buffer(), nullptr);
}

TEST(BufferedCanvas, BufferedRepaintsCopyTheBuffer) {
    auto c = shown(0x0FFF);
    ASSERT_TRUE(c->RequiresBuffering());
    c->grab();
    c->paints = 0;
    c->colour = Qt::blue;
    c->Refresh(false);  // drawn into a new buffer and put on the screen at once
    EXPECT_EQ(c->paints, 1);
    ASSERT_NE(c->Buffer(), nullptr);
    EXPECT_EQ(c->Buffer()->size(), QSize(40, 30));
    EXPECT_EQ(c->Buffer()->pixel(5, 5), QColor(Qt::blue).rgb());

    c->colour = Qt::red;  // a system repaint at the same size copies the old buffer
    EXPECT_EQ(c->grab().toImage().pixel(5, 5), QColor(Qt::blue).rgb());
    EXPECT_EQ(c->paints, 1);

    c->resize(50, 30);  // a new size makes a new buffer and paints once
    EXPECT_EQ(c->grab().toImage().pixel(45, 5), QColor(Qt::red).rgb());
    EXPECT_EQ(c->paints, 2);

    c->RefreshRect(0, 0, 10, 10, false);  // the whole content is redrawn
    EXPECT_EQ(c->paints, 3);
    EXPECT_NE(c->Mask(), nullptr);
}

TEST(BufferedCanvas, FallsBackWhenNoBufferCanBeMade) {
    auto c = shown(std::nullopt);
    c->failAllocation = true;
    c->paints = 0;
    c->Refresh(false);
    EXPECT_FALSE(c->RequiresBuffering());
    EXPECT_EQ(c->Buffer(), nullptr);
    EXPECT_EQ(c->grab().toImage().pixel(5, 5), QColor(Qt::green).rgb());
    EXPECT_GE(c->paints, 1);
    c->failAllocation = false;
    c->Refresh(false);
    EXPECT_FALSE(c->RequiresBuffering());  // for good
}
