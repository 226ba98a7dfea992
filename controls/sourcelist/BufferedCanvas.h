#pragma once
// A canvas that can draw its content into an off-screen image first and copy that to the screen
// in one step. Whether it does is decided once, when it opens, from the system version: systems
// from version 0x1000 on draw straight to the widget (that includes every system Qt runs on);
// an older version or a failed query means buffered. A buffer that cannot be allocated switches
// the canvas to unbuffered drawing for good.
//
// Subclasses draw in Event_Paint and finish opening in Event_Open; they ask for repaints through
// Refresh and RefreshRect.
#include <QImage>
#include <QWidget>

#include <optional>

class QPainter;

class BufferedCanvas : public QWidget {
    Q_OBJECT
public:
    explicit BufferedCanvas(QWidget* parent = nullptr);
    ~BufferedCanvas() override;

    // Runs the opening once: decides on buffering, then Event_Open. The first show does it too.
    void ensureOpened();

    virtual void Refresh(bool eraseBackground);
    virtual void RefreshRect(int x, int y, int width, int height, bool eraseBackground);
    // Puts the buffer on the screen now, or refreshes with erasing when there is none.
    void Update();
    void UpdateRect(int x, int y, int width, int height);
    // The image to draw into when buffered (made when missing); nullptr when unbuffered, since
    // the widget itself can only be drawn on from its paint event.
    QImage* Buffer();
    // The buffer's mask (made when missing) when buffered and a buffer exists; else nullptr.
    QImage* Mask();
    bool RequiresBuffering() const { return isBuffered_; }

protected:
    virtual void Event_Open() {}
    virtual void Event_Paint(QPainter& g) = 0;
    // The system version as Mac OS would report it (0x1049 for 10.4.9); nullopt when the query fails.
    virtual std::optional<int> systemVersion() const;
    // Makes the off-screen image of the given size; a null image when memory runs short.
    virtual QImage allocateBuffer(QSize size, QImage::Format format) const;

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void NewBuffer();
    void paintIntoBuffer();

    bool opened_ = false;
    bool isBuffered_ = false;
    QImage mBuffer;
    QImage mMask;
};
