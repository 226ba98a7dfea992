#include "mainwindow/wHover.h"

#include "app/ViewFonts.h"
#include "mainwindow/WrappedLabel.h"
#include "mainwindow/wMain.h"

#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {
wHover* g_hover = nullptr;
constexpr int kCharsPerLine = 38;
constexpr int kDesignWidth = 300;
}

wHover& wHover::Instance() {
    if (!g_hover) new wHover(wMain::Existing());
    return *g_hover;
}

wHover* wHover::Existing() { return g_hover; }

wHover::wHover(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint) {
    g_hover = this;
    // Never under the pointer's clicks: the pointer stays on the grid below.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowTransparentForInput);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Cell Contents"));
    setMinimumSize(kDesignWidth, 30);
    resize(kDesignWidth, 30);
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
}

wHover::~wHover() {
    place_.store();
    if (g_hover == this) g_hover = nullptr;
}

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

void wHover::showText(QPoint topLeft, const QString& text, const QString& heading) {
    const QString shown = fShownText(text);
    QScreen* screen = QGuiApplication::screenAt(topLeft);
    if (!screen) screen = this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (shown != sttHover->text() || available != sizedFor_) {
        sttHover->setText(shown);
        sizedFor_ = available;
        boxSize_ = sizeFor(shown, available.size());
    }
    QRect box(topLeft, boxSize_);
    if (!available.isEmpty()) {
        // On the screen: the box never takes the pointer, so it may be moved over it.
        box.moveRight(std::min(box.right(), available.right()));
        box.moveBottom(std::min(box.bottom(), available.bottom()));
        box.moveLeft(std::max(box.left(), available.left()));
        box.moveTop(std::max(box.top(), available.top()));
    }
    setGeometry(box);
    setWindowTitle(QStringLiteral("Column Heading: ") + heading);
    place_.reopen();
    show();
}

QSize wHover::sizeFor(const QString& text, QSize screen) const {
    const QMargins margins = layout()->contentsMargins();
    const int screenHeight = screen.height();
    auto needed = [&](int w) {
        return sttHover->heightForWidth(w - margins.left() - margins.right()) + margins.top() + margins.bottom();
    };
    int width = kDesignWidth;
    int textHeight = needed(width);
    int height = std::max(fHeightFor(text, 0), textHeight);
    // Too tall for the screen: wider, in steps, while that makes the text lower, until it fits.
    while (screenHeight > 0 && height > screenHeight && width < screen.width()) {
        const int wider = std::min(screen.width(), width * 3 / 2);
        const int lower = needed(wider);
        if (lower >= textHeight) break;  // short lines: width does not help
        width = wider;
        height = textHeight = lower;
    }
    if (screenHeight > 0) height = std::min(height, screenHeight);
    return {width, std::max(height, minimumHeight())};
}

void wHover::sGetWindowPosition() { place_.restore(); }

void wHover::closeEvent(QCloseEvent* event) {
    place_.store();
    QWidget::closeEvent(event);
}
