/*
 * Badges the program's icon by painting a standard message-box icon over a copy of the current
 * window icon, and undoes it on request. The first badge saves the plain icon in a function-local
 * optional; later badges paint over whatever icon is current. resetDockIcon puts the saved icon
 * back and empties the optional, which is also what dockBadgeShown reports.
 */
#include "platform/widgets/DockBadge.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <optional>

namespace platform {

namespace {

// The badge is a 64-pixel square with its corner at (15, 16) on the 128-pixel canvas, so it spans
// 15..79 across and 16..80 down, over the icon's upper left.
constexpr int kIconSize = 128;
constexpr int kBadgeSize = 64;
constexpr int kBadgeX = 15;
constexpr int kBadgeY = 16;

// The icon without badges, kept while a badge is shown.
std::optional<QIcon>& plainIcon() {
    static std::optional<QIcon> icon;
    return icon;
}

} // namespace

void drawDockBadge(DockBadge badge) {
    const QIcon current = QApplication::windowIcon();
    // Only the first badge saves the icon; saving again would keep an already badged one, and
    // reset could not take both badges off.
    if (!plainIcon()) plainIcon() = current;

    QPixmap image(kIconSize, kIconSize);
    image.fill(Qt::transparent);
    const QStyle::StandardPixmap kind =
        badge == DockBadge::Note ? QStyle::SP_MessageBoxInformation : QStyle::SP_MessageBoxWarning;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // With no icon set, the badge is drawn on the transparent canvas alone.
    if (!current.isNull()) painter.drawPixmap(image.rect(), current.pixmap(kIconSize, kIconSize));
    painter.drawPixmap(QRect(kBadgeX, kBadgeY, kBadgeSize, kBadgeSize),
                       QApplication::style()->standardIcon(kind).pixmap(kBadgeSize, kBadgeSize));
    painter.end();
    QApplication::setWindowIcon(QIcon(image));
}

void resetDockIcon() {
    if (!plainIcon()) return;
    QApplication::setWindowIcon(*plainIcon());
    plainIcon().reset();
}

bool dockBadgeShown() { return plainIcon().has_value(); }

} // namespace platform
