/*
 * Decides once, in ensureOpened() (on first show or when called), whether to draw through an
 * off-screen image. When it does, Refresh and RefreshRect rebuild the whole image and fill it
 * through Event_Paint; paintEvent then copies only the exposed area to the widget. If neither
 * image format can be allocated, the canvas draws straight on from then on. Mask() hands out an
 * image the size of the current buffer.
 */
#include "controls/sourcelist/BufferedCanvas.h"

#include <QOperatingSystemVersion>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {
// From this version on the system composes windows itself and drawing goes straight on.
constexpr int kFirstUnbufferedVersion = 0x1000;

// Packs 0..99 as two decimal digits, one per hex digit: 13 gives 1*16+3 = 0x13.
int bcd(int v) {
    v = std::clamp(v, 0, 99);
    return (v / 10) * 16 + v % 10;
}
} // namespace

BufferedCanvas::BufferedCanvas(QWidget* parent) : QWidget(parent) {}

BufferedCanvas::~BufferedCanvas() = default;

std::optional<int> BufferedCanvas::systemVersion() const {
    const QOperatingSystemVersion v = QOperatingSystemVersion::current();
    // For example 10.4.9 gives bcd(10) = 0x10, so 0x1000 + 4*0x10 + 9 = 0x1049; 14.0 gives 0x1400,
    // which is at least 0x1000, so drawing is unbuffered. Minor and micro are clamped to a single
    // hex digit.
    if (v.type() == QOperatingSystemVersion::MacOS && v.majorVersion() >= 0)
        return bcd(v.majorVersion()) * 0x100 + std::clamp(v.minorVersion(), 0, 15) * 0x10 +
               std::clamp(v.microVersion(), 0, 15);
    // Every other system Qt runs on composes its windows, as Mac OS X does.
    return kFirstUnbufferedVersion;
}

QImage BufferedCanvas::allocateBuffer(QSize size, QImage::Format format) const {
    return QImage(size, format);
}

void BufferedCanvas::ensureOpened() {
    // `opened_` is set before Event_Open runs, so a call from inside Event_Open returns at once.
    if (opened_) return;
    opened_ = true;
    // Buffered is the default; only a version that is reported and at least 0x1000 turns it off.
    isBuffered_ = true;
    const std::optional<int> version = systemVersion();
    if (version && *version >= kFirstUnbufferedVersion) isBuffered_ = false;
    Event_Open();
}

void BufferedCanvas::showEvent(QShowEvent* event) {
    ensureOpened();
    QWidget::showEvent(event);
}

void BufferedCanvas::NewBuffer() {
    // A zero size would give a null image, which would be taken for a failed allocation.
    const QSize size = this->size().expandedTo(QSize(1, 1));
    mBuffer = allocateBuffer(size, QImage::Format_ARGB32_Premultiplied);
    // The 16-bit format needs half the memory per pixel.
    if (mBuffer.isNull()) mBuffer = allocateBuffer(size, QImage::Format_RGB16);
    // The old mask may no longer fit; Mask() makes a new one when asked.
    mMask = QImage();
    if (mBuffer.isNull()) {
        // Not enough memory for the double buffer: draw straight on from now on.
        isBuffered_ = false;
        // With buffering now off, Refresh only schedules update(), so the next paint draws
        // directly.
        Refresh(true);
    }
}

void BufferedCanvas::paintIntoBuffer() {
    if (mBuffer.isNull()) return;
    QPainter g(&mBuffer);
    Event_Paint(g);
}

void BufferedCanvas::paintEvent(QPaintEvent* event) {
    QPainter g(this);
    if (!isBuffered_) {
        Event_Paint(g);
        return;
    }
    // The buffer is filled here only on the first paint or after a resize; otherwise the last
    // filled image is copied unchanged until the next Refresh.
    if (mBuffer.isNull() || mBuffer.size() != size()) {
        NewBuffer();
        if (!isBuffered_) {
            Event_Paint(g);
            return;
        }
        paintIntoBuffer();
    }
    g.drawImage(event->rect(), mBuffer, event->rect());
}

void BufferedCanvas::Refresh(bool eraseBackground) {
    if (!isBuffered_) {
        update();
        return;
    }
    // Even RefreshRect reallocates and repaints the whole buffer; only the screen update is
    // limited to the rectangle.
    NewBuffer();
    if (!isBuffered_) return;
    paintIntoBuffer();
    // Erasing schedules a later, coalesced paint, while Update repaints at once.
    if (eraseBackground) update();
    else Update();
}

void BufferedCanvas::RefreshRect(int x, int y, int width, int height, bool eraseBackground) {
    if (!isBuffered_) {
        update(x, y, width, height);
        return;
    }
    NewBuffer();
    if (!isBuffered_) return;
    paintIntoBuffer();
    if (eraseBackground) update(x, y, width, height);
    else UpdateRect(x, y, width, height);
}

void BufferedCanvas::Update() {
    if (mBuffer.isNull()) Refresh(true);
    else repaint();
}

void BufferedCanvas::UpdateRect(int x, int y, int width, int height) {
    if (mBuffer.isNull()) RefreshRect(x, y, width, height, true);
    else repaint(x, y, width, height);
}

QImage* BufferedCanvas::Buffer() {
    if (!isBuffered_) return nullptr;
    if (mBuffer.isNull()) NewBuffer();
    // NewBuffer may just have turned buffering off.
    return isBuffered_ ? &mBuffer : nullptr;
}

QImage* BufferedCanvas::Mask() {
    if (!isBuffered_ || mBuffer.isNull()) return nullptr;
    if (mMask.isNull()) {
        mMask = QImage(mBuffer.size(), QImage::Format_Alpha8);
        // On Alpha8, white stores full alpha, so the new mask starts fully opaque.
        mMask.fill(Qt::white);
    }
    return &mMask;
}
