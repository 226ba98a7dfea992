#include "mainwindow/wHover.h"

#include "app/ViewFonts.h"
#include "mainwindow/WrappedLabel.h"
#include "mainwindow/wMain.h"
#include "mainwindow/HoverPlacement.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {
constexpr int kCharsPerLine = 38;
constexpr int kDesignWidth = 300;
constexpr int kDesignHeight = 30;
}

wHover::wHover()
    // A title bar without minimise and maximise. Without any button hint X11 window managers are
    // told nothing of the functions and give the box every button; the close button tells them.
    : QWidget(wMain::Existing(), Qt::Tool | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint |
                                     Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    // Never under the pointer's clicks: the pointer stays on the grid below.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowTransparentForInput);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Cell Contents"));
    setMinimumSize(kDesignWidth, kDesignHeight);
    resize(kDesignWidth, kDesignHeight);
    sttHover = new WrappedLabel(this);
    sttHover->setObjectName(QStringLiteral("sttHover"));
    sttHover->setFont(ViewFonts::font(QStringLiteral("Monaco"), 12, QFont::TypeWriter));
    sttHover->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sttHover->setTextFormat(Qt::PlainText);
    QPalette p = sttHover->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    sttHover->setPalette(p);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 8, 7, 8);
    layout->addWidget(sttHover);
    sGetWindowPosition();
    restCheck_.setObjectName(QStringLiteral("restCheck"));
    restCheck_.setInterval(kRestCheckMs);
    connect(&restCheck_, &QTimer::timeout, this, &wHover::checkRest);
    if (wMain* owner = wMain::Existing()) connect(this, &wHover::restCheckDue, owner, &wMain::lstGrid_PointerCheck);
}

wHover::~wHover() { place_.store(); }

QString wHover::fShownText(const QString& cellText) {
    if (cellText.size() <= kMaxShownChars) return cellText;
    // A surrogate pair is never split.
    const qsizetype cut = cellText.at(kMaxShownChars - 1).isHighSurrogate() ? kMaxShownChars - 1 : kMaxShownChars;
    return cellText.left(cut) + QChar(0x2026);
}

int wHover::fHeightFor(const QString& text, int screenHeight) {
    // Each line takes at least one row; an empty text takes none.
    long long rows = 0;
    if (!text.isEmpty()) {
        const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(
            QRegularExpression(QStringLiteral("[\r\n]")));
        for (const QString& line : lines) rows += std::max<qsizetype>(1, (line.size() + kCharsPerLine - 1) / kCharsPerLine);
    }
    const long long h = 32 + 18 * (rows - 1);
    const long long limit = screenHeight > 0 ? screenHeight : std::numeric_limits<int>::max();
    return static_cast<int>(std::min(h, limit));
}

void wHover::showText(QPoint pointer, const QString& text, const QString& heading) {
    const QString shown = fShownText(text);
    if (shown != sttHover->text()) {
        sttHover->setText(shown);
        sized_[0] = sized_[1] = Sized();
    }
    placeBeside(pointer);
    setWindowTitle(QStringLiteral("Column Heading: ") + heading);
    place_.reopen();
    show();
}

void wHover::checkRest() {
    emit restCheckDue();
    keepOnArea();
}

void wHover::keepOnArea() {
    if (!isVisible()) return;
    const QRect area = areaAt(pointer_);
    if (!area.isEmpty() && !area.contains(frameGeometry())) placeBeside(pointer_);
}

QRect wHover::areaAt(QPoint pointer) const {
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen) screen = this->screen();
    return screen ? screen->availableGeometry() : QRect();
}

void wHover::placeBeside(QPoint pointer) {
    pointer_ = pointer;
    const QRect area = areaAt(pointer);
    const QMargins m = frame();
    // Slot 0: sized for the whole area; slot 1: narrowed to one side of the pointer.
    auto frameFor = [&](QSize most, int slot) {
        Sized& s = sized_[slot];
        if (most != s.most) s = {most, sizeFor(sttHover->text(), most)};
        return s.size.grownBy(m);
    };
    const QSize most = area.size().shrunkBy(m);
    QRect placed;
    if (most.isEmpty()) {
        placed = QRect(pointer + QPoint(HoverPlacement::kGap, 0), frameFor(QSize(kDesignWidth, kDesignHeight), 0));
    } else {
        const QSize wanted = frameFor(most, 0);
        placed = HoverPlacement::place(area, pointer, wanted, m.top());
        // Too wide for either side of the pointer: as wide as the side with more room.
        if (placed.width() < wanted.width())
            placed = HoverPlacement::place(
                area, pointer, frameFor(QSize(placed.width() - m.left() - m.right(), most.height()), 1), m.top());
    }
    setPlace(placed.marginsRemoved(m));
}

QSize wHover::sizeFor(const QString& text, QSize most) const {
    const QMargins margins = layout()->contentsMargins();
    auto needed = [&](int w) {
        return sttHover->heightForWidth(w - margins.left() - margins.right()) + margins.top() + margins.bottom();
    };
    int width = std::min(kDesignWidth, most.width());
    int textHeight = needed(width);
    int height = std::max(fHeightFor(text, 0), textHeight);
    // Too tall for the area: wider, in steps, while that makes the text lower, until it fits.
    while (height > most.height() && width < most.width()) {
        const int wider = std::min(most.width(), width * 3 / 2);
        const int lower = needed(wider);
        if (lower >= textHeight) break;  // short lines: width does not help
        width = wider;
        height = textHeight = lower;
    }
    height = std::clamp(height, std::min(kDesignHeight, most.height()), most.height());
    return {width, height};
}

QMargins wHover::frame() {
    if (!windowHandle()) create();
    return WindowPlacement::frameMargins(this);
}

void wHover::setPlace(const QRect& box) {
    // The size stays fixed at every step: a window manager that sees the limits eased even for a
    // moment may give the box a resize handle and keep it, a frame taller than the one measured.
    // Every step lies within the old place or the new one, where the pointer may be but never
    // elsewhere: shrink where it is, move, grow where it lands.
    const QSize between = size().boundedTo(box.size());
    setFixedSize(between);
    setGeometry(QRect(box.topLeft(), between));
    // Fixed: the box is never resized by hand, and window managers then offer no maximise either.
    setFixedSize(box.size());
}

void wHover::sGetWindowPosition() { place_.restore(); }

void wHover::closeEvent(QCloseEvent* event) {
    place_.store();
    QWidget::closeEvent(event);
}

void wHover::showEvent(QShowEvent* event) {
    restCheck_.start();
    QWidget::showEvent(event);
}

void wHover::hideEvent(QHideEvent* event) {
    // Nothing runs while the box is hidden.
    restCheck_.stop();
    QWidget::hideEvent(event);
}
