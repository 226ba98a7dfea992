#include "mainwindow/wHover.h"

#include "app/WindowPlacement.h"
#include "mainwindow/ViewFonts.h"
#include "mainwindow/wMain.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace {
wHover* g_hover = nullptr;
constexpr int kCharsPerLine = 38;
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
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Cell Contents"));
    setMinimumSize(300, 30);
    resize(300, 30);
    sttHover = new QLabel(this);
    sttHover->setObjectName(QStringLiteral("sttHover"));
    sttHover->setFont(ViewFonts::font(QStringLiteral("Monaco"), 12, QFont::TypeWriter));
    sttHover->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sttHover->setWordWrap(true);
    sttHover->setTextFormat(Qt::PlainText);
    QPalette p = sttHover->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    sttHover->setPalette(p);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 8, 7, 8);
    layout->addWidget(sttHover);
    sGetWindowPosition();
    // Ends with the program: its place is kept then, as when it is closed.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &wHover::storePosition);
}

wHover::~wHover() {
    storePosition();
    if (g_hover == this) g_hover = nullptr;
}

int wHover::fHeightFor(int length, int screenHeight) {
    const int lines = static_cast<int>(std::ceil(static_cast<double>(length) / kCharsPerLine));
    const int h = 32 + 18 * (lines - 1);
    return screenHeight > 0 ? std::min(h, screenHeight) : h;
}

void wHover::showText(QPoint topLeft, const QString& text, const QString& heading) {
    sttHover->setText(text);
    QScreen* screen = QGuiApplication::screenAt(topLeft);
    if (!screen) screen = this->screen();
    const int screenHeight = screen ? screen->availableGeometry().height() : 0;
    setGeometry(topLeft.x(), topLeft.y(), width(), fHeightFor(static_cast<int>(text.size()), screenHeight));
    setWindowTitle(QStringLiteral("Column Heading: ") + heading);
    stored_ = false;
    show();
}

void wHover::sGetWindowPosition() { WindowPlacement::restore(this, pWindowName); }

void wHover::storePosition() {
    if (stored_) return;
    stored_ = true;
    WindowPlacement::store(this, pWindowName);
}

void wHover::closeEvent(QCloseEvent* event) {
    storePosition();
    QWidget::closeEvent(event);
}
